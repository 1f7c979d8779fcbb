/*
 * Fills the opponent's name plate from the duel above it whenever the component is enabled, and
 * hides the plate if the opponent has no CharacterProfile. It must sit below a Duel.
 */
#include "game/match/hud/OpponentPlateDisplay.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "game/campaign/CharacterProfile.h"
#include "match/board/Duel.h"

ULVARO_REGISTER(OpponentPlateDisplay);

void OpponentPlateDisplay::Describe(Engine::TypeBuilder<OpponentPlateDisplay>& type) {
    type.Field("nameText", &OpponentPlateDisplay::nameText).Field("levelText", &OpponentPlateDisplay::levelText);
}

void OpponentPlateDisplay::WhenEnabled() {
    const Engine::Ref<Controller> opponent = GetNode().FindAbove<Duel>()->opponent;
    const auto challenger = opponent ? opponent->profile.As<CharacterProfile>() : nullptr;
    // The child is switched and not this node, which has to stay active for WhenEnabled to run
    // again.
    GetNode().Child(0).SetActive(static_cast<bool>(challenger));
    if (challenger) {
        nameText->SetText(challenger->ChallengerName());
        levelText->SetText(std::to_string(challenger->level));
    }
}
