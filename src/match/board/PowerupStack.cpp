/*
 * Fills a side's powerup entries at the start of its turns and marks each as used once it is
 * activated. `PrepareForGame` decides whether this stack listens to the player; a start then leads
 * through `DrawPowerups` to `SetPowerups`, which replaces the old copies by new ones from the
 * board's `PowerupBoardManager`. Templates say what to hold, while `powerups` holds the copies in
 * play, and positions match between the two lists.
 */
#include "match/board/PowerupStack.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/Profile.h"
#include "match/board/TurnBoardManager.h"

using Engine::Ref;

ULVARO_REGISTER(PowerupStack);

void PowerupStack::Describe(Engine::TypeBuilder<PowerupStack>& type) {
    type.Field("testPowerups", &PowerupStack::testPowerups)
        .Field("drawOnTurns", &PowerupStack::drawOnTurns)
        .Field("MAX_POWERUP_NO", &PowerupStack::MAX_POWERUP_NO);
}

void PowerupStack::PrepareForGame(GameTag gameTags) {
    if (Serves(gameTags)) {
        // The other branch leaves `player->powerupStack` alone, since clearing it there could undo
        // the claim of a stack that was prepared earlier.
        player->powerupStack = this;
        player->AddPlayerStartListener(this);
    } else {
        player->RemovePlayerStartListener(this);
    }
}

void PowerupStack::DrawPowerups() {
    DestroyCurrentPowerups();
    if (drawOnTurns) {
        const Powerups templates = GetPowerupTemplatesToDraw();
        // The change notice is held back here and sent once below, after the draw listeners.
        SetPowerups(templates, false);
        DrawListeners.Trigger(&DrawListener::OnDraw, templates);
        PowerupsChangedListeners.Trigger(&PowerupsChangedListener::OnPowerupsChanged);
    }
}

Ref<Powerup> PowerupStack::DrawPowerupTemplate(int index) const {
    if (const auto& design = player->slotDesign) {
        // A preset decides every entry: if it lists two powerups, index 2 stays empty and does not
        // fall back to the default.
        return index < std::ssize(design->powerups) ? design->powerups[index] : nullptr;
    }
    return testPowerups ? nullptr : GetDefaultPowerupTemplate(index);
}

PowerupStack::Powerups PowerupStack::DrawPowerupTemplates(int count) const {
    Powerups templates;
    for (int index = 0; index < count; ++index) {
        templates.push_back(DrawPowerupTemplate(index));
    }
    return templates;
}

void PowerupStack::DestroyCurrentPowerups() {
    for (const Ref<Powerup>& powerup : powerups) {
        // A powerup that can be recycled is told to stop before its node goes, while it can still
        // undo what it has running.
        if (const Ref<Recyclable> running = powerup.As<Recyclable>()) {
            running->OnRecycle();
        }
        if (powerup) {
            Engine::DestroyNow(powerup->GetNode());
        }
    }
}

void PowerupStack::SetPowerups(const Powerups& templates, bool notify) {
    DestroyCurrentPowerups();
    // The list gets its full size first, because `SetPowerup` writes with `at`, which throws
    // beyond the end.
    powerups.assign(templates.size(), nullptr);
    for (int index = 0; index < std::ssize(templates); ++index) {
        SetPowerup(templates[index], index, false);
    }
    if (notify) {
        PowerupsChangedListeners.Trigger(&PowerupsChangedListener::OnPowerupsChanged);
    }
}

void PowerupStack::SetPowerup(Ref<Powerup> templateObject, int index, bool notify) {
    // An empty template gives an empty entry, which keeps its position but has no activation to
    // listen to.
    const Ref<Powerup> powerup = powerups.at(index) = player->board->powerupManager->MakePowerup(templateObject);
    if (powerup) {
        powerup->AddActivatedListener(this);
    }
    if (notify) {
        PowerupsChangedListeners.Trigger(&PowerupsChangedListener::OnPowerupsChanged);
    }
}

void PowerupStack::SetPowerupsForTutorial(Ref<Powerup> newTemplate, int index) {
    Powerups templates = GetPowerupTemplates();
    // Grows the list when needed and never shortens it: index 2 on a list of one gives three
    // entries, with the middle one empty. All entries are then rebuilt, not just this one, so
    // references to the former copies must not be kept.
    templates.resize(std::max<std::size_t>(templates.size(), index + 1));
    templates[index] = newTemplate;
    SetPowerups(templates, true);
}

PowerupStack::Powerups PowerupStack::GetPowerupTemplates() const {
    Powerups templates;
    for (const Ref<Powerup>& powerup : powerups) {
        templates.push_back(player->board->powerupManager->GetPowerupTemplateOf(powerup));
    }
    return templates;
}

Ref<Powerup> PowerupStack::GetPowerupFromTemplate(Ref<Powerup> templateObject) const {
    // Unlike `GetPowerupTemplates`, which goes by kind, this compares the template's identity. If
    // several copies share the template, the first is given.
    const auto found = std::ranges::find_if(
        powerups, [&](const Ref<Powerup>& powerup) { return powerup && powerup->templateObject == templateObject; });
    return found != powerups.end() ? *found : nullptr;
}

void PowerupStack::UseUpPowerup(Powerup& powerup) {
    powerup.UseUp();
    UseUpListeners.Trigger(&UseUpListener::OnUseUp, powerup);
}

void PowerupStack::InitiateDraw() const {
    if (player->HasCurrentTurn()) {
        player->board->turnManager->NextTurn();
    }
}

ULVARO_REGISTER(RandomPowerupStack);

void RandomPowerupStack::Describe(Engine::TypeBuilder<RandomPowerupStack>& type) {
    type.Base<PowerupStack>();
}

Ref<Powerup> RandomPowerupStack::GetDefaultPowerupTemplate(int /*index*/) const {
    // Every entry is drawn independently of its index and of the others, so a kind can turn up
    // more than once. A profile without powerups known to the catalogue gives an empty entry.
    return player->board->powerupManager->GetRandomPowerupWithin(player->controller->profile->GetPowerups());
}
