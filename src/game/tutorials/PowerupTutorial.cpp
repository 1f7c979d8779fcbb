/*
 * Runs a lesson about a single powerup on top of the base tutorial's turn cycle. It applies while
 * the powerup is in the player's loadout and not yet among the tutored ones. A tap on a marked
 * button moves on to the step's next group, whereas using the powerup moves on to the next step.
 * Ending the lesson records the powerup in the profile, so it no longer applies in later games.
 */
#include "game/tutorials/PowerupTutorial.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "foundation/core/Collections.h"
#include "game/match/hud/powerups/PowerupDisplay.h"
#include "game/tutorials/TutorialSet.h"
#include "game/tutorials/TutorialStep.h"
#include "match/board/Player.h"
#include "match/board/Powerup.h"
#include "match/board/PowerupStack.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(PowerupTutorial);

void PowerupTutorial::Describe(Engine::TypeBuilder<PowerupTutorial>& type) {
    type.Base<Tutorial>()
        .Field("powerup", &PowerupTutorial::powerup)
        .Field("victoryBallAmount", &PowerupTutorial::victoryBallAmount);
}

Engine::Ref<Engine::Sprite> PowerupTutorial::PreviewImage() const {
    return powerup->image;
}

std::string PowerupTutorial::Title() const {
    return powerup->powerupName;
}

Engine::Color PowerupTutorial::Color() const {
    return powerup->colors.normal;
}

// Once no step is left the powerup is not checked, because the base call is what ends the
// tutorial, and a powerup that was just used need not be available any more.
void PowerupTutorial::TurnStarted(Player& player) {
    const auto held = player.powerupStack ? player.powerupStack->GetPowerupFromTemplate(powerup) : nullptr;
    if (!HasStepsLeft() || (held && held->available)) {
        Tutorial::TurnStarted(player);
    } else if (player.IsPlayerControlled()) {
        SetEnabled(false);
    }
}

void PowerupTutorial::PowerupUsed(Powerup& used) {
    if (IsActive() && used.templateObject == powerup && IsHumansTurn()) {
        NextStep();
    }
}

void PowerupTutorial::OnRecycle() {
    Tutorial::OnRecycle();
    validButtonParentIndex = 0;
}

bool PowerupTutorial::OnIsValid() const {
    const PlayerProfile& player = CharacterManager::Player();
    return std::ranges::count(player.loadout.powerups, powerup) > 0 &&
           std::ranges::count(player.tutoredPowerups, powerup) == 0;
}

void PowerupTutorial::OnBegin() {
    // Keeps the end of this lesson from beginning another in the same game. TutorialSet::OnRecycle
    // sets it back.
    tutorialSet->continuing = false;
    OverrideVictoryTarget(victoryBallAmount);
}

void PowerupTutorial::OnEndTutorial() {
    Core::AddUnique(CharacterManager::Player().tutoredPowerups, powerup);
}

void PowerupTutorial::HighlightValidButtons(TutorialStep& step) {
    step.HighlightButtons(
        ResolveGroup(*step.validButtonsParents.at(validButtonParentIndex)).FindAllBelow<Engine::Button>());
}

// With two groups, the first tap raises the index from 0 to 1 and marks the second group. The
// second tap raises it to 2, so it returns to 0 for the next step and the markers go. The step
// index stays as it is here; PowerupUsed and MoveMade advance it.
void PowerupTutorial::OnValidButtonPressed() {
    TutorialStep& step = CurrentStep();
    if (++validButtonParentIndex < step.validButtonsParents.size()) {
        HighlightValidButtons(step);
    } else {
        validButtonParentIndex = 0;
        step.EndStep();
    }
}

Engine::Node& PowerupTutorial::ResolveGroup(Engine::Node& group) const {
    if (group.Find<PowerupDisplay>()) {
        // Searches from the parent, so the configured entry may be any of its neighbours. Entries
        // without a powerup are skipped, and without a match the configured group itself is used.
        for (const auto& entry : group.Parent()->FindAllBelow<PowerupDisplay>()) {
            if (entry->GetPowerup() && entry->GetPowerup()->templateObject == powerup) {
                return entry->GetNode();
            }
        }
    }
    return group;
}
