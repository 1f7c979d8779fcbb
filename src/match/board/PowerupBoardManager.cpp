/*
 * Makes the game's copies of powerups from templates and leads back from any powerup to the
 * catalogue's entry of its kind. Each copy sits below this node and knows its template and board,
 * and the rule manager hears of its activation. The end of a game only stops the copies that can
 * be recycled; `OnRecycle` later destroys them all.
 */
#include "match/board/PowerupBoardManager.h"

#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Powerup.h"
#include "match/board/RuleBoardManager.h"

using Engine::Ref;

ULVARO_REGISTER(PowerupBoardManager);

void PowerupBoardManager::Describe(Engine::TypeBuilder<PowerupBoardManager>& type) {
    type.Field("powerups", &PowerupBoardManager::powerups);
}

Ref<Powerup> PowerupBoardManager::MakePowerup(Ref<Powerup> templateObject) const {
    if (!templateObject) {
        return nullptr;
    }
    const Ref<Powerup> powerup = Engine::Instantiate(*templateObject, GetNode());
    powerup->templateObject = templateObject;
    powerup->board = GetNode().FindAbove<Board>(Engine::Include::Inactive);
    powerup->AddActivatedListener(powerup->board->ruleManager);
    return powerup;
}

Ref<Powerup> PowerupBoardManager::GetPowerupTemplateOf(Ref<Powerup> powerup) const {
    // Kinds are told apart by their runtime type, not by identity, so a game's copy finds its
    // entry as well as a template does. An empty powerup matches nothing.
    const auto isSameKind = [&](const Ref<Powerup>& entry) {
        return powerup && &entry->GetType() == &powerup->GetType();
    };
    const auto found = std::ranges::find_if(powerups, isSameKind);
    return found != powerups.end() ? *found : nullptr;
}

Ref<Powerup> PowerupBoardManager::GetRandomPowerupWithin(const std::vector<Ref<Powerup>>& given) const {
    std::vector<Ref<Powerup>> candidates;
    for (const Ref<Powerup>& powerup : given) {
        // Empty powerups and kinds outside the catalogue drop out before the draw, so they take no
        // share of the chance: of one known kind, an empty one and another known kind, each known
        // kind has one chance in two.
        if (const Ref<Powerup> entry = GetPowerupTemplateOf(powerup)) {
            candidates.push_back(entry);
        }
    }
    return candidates.empty() ? nullptr : candidates[Engine::Random::Integer(0, static_cast<int>(candidates.size()))];
}

void PowerupBoardManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    for (const Ref<Engine::Node>& instance : GetNode().Children()) {
        if (const Ref<Recyclable> running = instance->Find<Recyclable>()) {
            running->OnRecycle();
        }
    }
}

void PowerupBoardManager::OnRecycle() {
    for (const Ref<Powerup>& instance : GetNode().FindAllBelow<Powerup>(Engine::Include::Inactive)) {
        Engine::Destroy(instance->GetNode());
    }
}
