/*
 * Prepares the table for one turn of a lesson and restores its buttons afterwards. The tutorial
 * first has the step set pit counts and powerups, then passes it the buttons that may be pressed.
 * Presses are reported back to the tutorial, which decides whether to mark another group or close
 * the step. Three lists remember what was disabled, listened to and marked, so that EnableButtons
 * can undo just that.
 */
#include "game/tutorials/TutorialStep.h"

#include <algorithm>

#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "foundation/localization/TranslateField.h"
#include "game/tutorials/ExplanationDisplay.h"
#include "game/tutorials/Tutorial.h"
#include "game/tutorials/TutorialSet.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Player.h"
#include "match/board/PlayerController.h"
#include "match/board/PowerupStack.h"
#include "match/board/Slot.h"
#include "match/board/SlotPopulator.h"
#include "match/board/TableTop.h"
#include "ui/framework/Page.h"

using Engine::Button;
using Engine::Ref;

namespace {

constexpr float kMarkerFadeSeconds = 0.5f;

void FadeImages(const Engine::Node& marker, float alpha, float seconds) {
    for (const auto& graphic : marker.FindAllBelow<Engine::Graphic>()) {
        graphic->FadeAlpha(alpha, seconds);
    }
}

}  // namespace

ULVARO_REGISTER(TutorialStep);

void TutorialStep::OverrideSlotAmount::Describe(Engine::TypeBuilder<OverrideSlotAmount>& type) {
    type.Field("slot", &OverrideSlotAmount::slot).Field("amount", &OverrideSlotAmount::amount);
}

void TutorialStep::OverridePowerup::Describe(Engine::TypeBuilder<OverridePowerup>& type) {
    type.Field("powerupStack", &OverridePowerup::powerupStack)
        .Field("index", &OverridePowerup::index)
        .Field("powerup", &OverridePowerup::powerup);
}

void TutorialStep::Describe(Engine::TypeBuilder<TutorialStep>& type) {
    type.Field("title", &TutorialStep::title, Redadaz::TranslateField{})
        .Field("explanation", &TutorialStep::explanation, Redadaz::TranslateField{})
        .Field("highlighter", &TutorialStep::highlighter)
        .Field("extraInfo", &TutorialStep::extraInfo)
        .Field("validButtonsParents", &TutorialStep::validButtonsParents)
        .Field("overrideSlotAmounts", &TutorialStep::overrideSlotAmounts)
        .Field("overridePowerups", &TutorialStep::overridePowerups);
}

// Counts from 0, so the third step gives 2. A step that the tutorial dropped on loading gives the
// number of steps.
int TutorialStep::GetIndex() const {
    const auto& steps = tutorial->Steps();
    return static_cast<int>(std::ranges::find(steps, this, &Ref<TutorialStep>::Get) - steps.begin());
}

void TutorialStep::HighlightValidButtons() {
    std::vector<Ref<Button>> validButtons;
    for (const auto& parent : validButtonsParents) {
        std::ranges::copy(parent->FindAllBelow<Button>(), std::back_inserter(validButtons));
    }
    HighlightButtons(validButtons);
}

void TutorialStep::HighlightButtons(const std::vector<Ref<Button>>& validButtons) {
    // Undoes the previous group first. When the marks pass from a powerup to the pits, the pits
    // were disabled by the first group and would otherwise stay so.
    EnableButtons();
    // Hidden ones too: a button that comes up during the step, such as "Cancel", would lead out of it.
    const Engine::Node& table = tutorialSet->board->gameMode->tableTop->GetNode();
    for (const auto& button : table.FindAllBelow<Button>(Engine::Include::Inactive)) {
        // Buttons that were already disabled are not recorded, so EnableButtons won't switch on
        // what the game itself had off.
        if (button->IsEnabled() && std::ranges::count(validButtons, button) == 0) {
            button->SetEnabled(false);
            disabledButtons.push_back(button);
        }
    }
    for (const auto& button : validButtons) {
        button->clicked.Add(*this, [this] { tutorial->NotifyValidButtonPressed(); });
        listeningButtons.push_back(button);
        if (highlighter) {
            PlaceMarker(button->GetNode());
        }
    }
}

// Each list is emptied as it is taken, so a repeated call finds nothing to do. That matters
// because a new highlight, the end of the step, the end of the game and the recycle all come
// through here. Buttons are tested because their references may have become empty in the meantime.
void TutorialStep::EnableButtons() {
    for (const auto& button : std::exchange(listeningButtons, {})) {
        if (button) {
            button->clicked.RemoveAll(*this);
        }
    }
    for (const auto& button : std::exchange(disabledButtons, {})) {
        if (button) {
            button->SetEnabled(true);
        }
    }
    for (const auto& marker : std::exchange(highlighters, {})) {
        FadeImages(*marker, 0, kMarkerFadeSeconds);
        // Delayed by the length of the fade, so the marker is gone from sight before it is
        // destroyed.
        Engine::Destroy(marker, kMarkerFadeSeconds);
    }
}

void TutorialStep::OverrideAmounts() const {
    // Must run before the counts are set below, because it works out its moves from the difference
    // between the present and the wanted counts.
    ShowStonesMovingToTheirCounts();
    for (const auto& [slot, amount] : overrideSlotAmounts) {
        slot->player->slotPopulator->SetPopulation(*slot, amount);
    }
    if (const auto player = tutorialSet->board->turnManager->activePlayer; player && player->IsPlayerControlled()) {
        // Comes after the counts are set, so that it works from the new ones.
        player->GetPlayerController()->ComputeMindBoards();
    }
}

void TutorialStep::ShowStonesMovingToTheirCounts() const {
    // The last amount for a pit is the one that stands.
    std::vector<std::pair<Ref<Slot>, int>> changes;
    for (const auto& [slot, amount] : overrideSlotAmounts) {
        std::erase_if(changes, [&](const auto& change) { return change.first == slot; });
        // Positive for a pit that needs stones, negative for one that must give some up.
        changes.emplace_back(slot, amount - slot->GetNumberOfBalls());
    }
    std::vector<Ref<Slot>> moved;
    for (auto& [taker, wanted] : changes) {
        for (auto& [giver, given] : changes) {
            // Suppose A holds 5 and should hold 2, while B holds 1 and should hold 3. The changes
            // are -3 and 2, so A hands over min(2, 3) = 2 stones, leaving -1 and 0. The last loop
            // then sets A to 3 - 1 = 2. A pit paired with itself, or with another of the same
            // sign, gives a count of 0 or less and is passed over.
            const int count = std::min(wanted, -given);
            if (count > 0) {
                giver->aggregate->HandOver(*taker->aggregate, giver->aggregate->GetBalls(count));
                wanted -= count;
                given += count;
                for (const Ref<Slot>& slot : {taker, giver}) {
                    if (std::ranges::count(moved, slot) == 0) {
                        moved.push_back(slot);
                    }
                }
            }
        }
    }
    // Runs after the last handover, so listeners hear once from a pit that took part in several.
    // What remains in the changes now has one sign: either stones are still wanted or some are
    // left over, never both.
    for (const auto& slot : moved) {
        slot->UpdateBallNumber();
        slot->TriggerSlotUpdatedListeners();
    }
    // What no other pit could give drops in, and what none could take is destroyed.
    for (const auto& [slot, change] : changes) {
        if (change != 0) {
            slot->player->slotPopulator->SetPopulationInSight(*slot, slot->GetNumberOfBalls() + change);
        }
    }
}

void TutorialStep::OverridePowerups() const {
    for (const auto& [powerupStack, index, powerup] : overridePowerups) {
        powerupStack->SetPowerupsForTutorial(powerup, index);
    }
}

// Leaves the tutorial's index alone. After a last tap has closed the step, the move may close it
// again, which finds the lists already empty.
void TutorialStep::EndStep() {
    tutorialSet->Explanation().HideExplanation();
    if (extraInfo) {
        extraInfo->Hide();
    }
    EnableButtons();
}

void TutorialStep::WhenLoaded() {
    tutorialSet = GetNode().FindAbove<TutorialSet>(Engine::Include::Inactive);
    tutorial = GetNode().FindAbove<Tutorial>(Engine::Include::Inactive);
}

void TutorialStep::WhenStarted() {
    // Listens so that a game ending in the middle of a step gives the table its buttons back.
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
}

void TutorialStep::PlaceMarker(const Engine::Node& button) {
    Engine::Node& marker =
        *highlighters.emplace_back(Engine::Instantiate(*highlighter, tutorialSet->IndicatorParent()));
    // The marker hangs under the shared indicator parent, not under the button, so it has to be
    // given the button's position.
    marker.SetPosition(button.Position());
    // The counts are written outside the rows and the prices under the powerups, so the hand reaches in from the
    // board's middle line, where it hides no number.
    const Board& board = *tutorialSet->board;
    // With stores at heights 300 and -300 the middle is 0: a button at -120 gets its "Aim" part
    // turned round, and one at 120 keeps it as in the template. A marker without that part is left
    // unturned.
    const float middle = (board.players.front()->GetStore()->GetNode().Position().y +
                          board.players.back()->GetStore()->GetNode().Position().y) /
                         2;
    if (const auto aim = marker.FindPath("Aim"); aim && button.Position().y < middle) {
        aim->SetLocalAngle(180);
    }
    // Activated before the fades, because FadeImages searches without inactive nodes and would
    // find no graphics in a marker whose template is inactive. The fade of zero length makes it
    // transparent, so the second one starts from nothing.
    marker.SetActive(true);
    FadeImages(marker, 0, 0);
    FadeImages(marker, 1, kMarkerFadeSeconds);
}
