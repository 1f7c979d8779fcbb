/*
 * Shows the campaign level in an orb and animates a change of it. EachFrame notices that the
 * campaign has left the shown level and sends the approacher to 1; its callbacks redraw the ring
 * on the way, and the finish calls LevelUpEffect, which empties the ring and shows the new level.
 * levelingWaiting is set for the length of that run.
 */
#include "economy/map/NextCharacterBarDisplay.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "game/campaign/ChallengeManager.h"
#include "match/board/GameModeManager.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Page.h"

namespace {

constexpr float kFillThreshold = 0.001f;
constexpr float kDimmestGlow = 0.3f;
constexpr float kFullCircle = 360;

}  // namespace

ULVARO_REGISTER(NextCharacterBarDisplay);

void NextCharacterBarDisplay::Describe(Engine::TypeBuilder<NextCharacterBarDisplay>& type) {
    type.Field("level", &NextCharacterBarDisplay::level)
        .Field("fillers", &NextCharacterBarDisplay::fillers)
        .Field("characterSilhouette", &NextCharacterBarDisplay::characterSilhouette)
        .Field("exciter", &NextCharacterBarDisplay::exciter)
        .Field("changeEffect", &NextCharacterBarDisplay::changeEffect)
        .Field("insufficientXPAlert", &NextCharacterBarDisplay::insufficientXPAlert)
        .Field("characters", &NextCharacterBarDisplay::characters)
        .Field("levelUpEffect", &NextCharacterBarDisplay::levelUpEffect)
        .Method("OnTapOrb", &NextCharacterBarDisplay::OnTapOrb)
        .Method("OnLockPress", &NextCharacterBarDisplay::OnLockPress);
}

void NextCharacterBarDisplay::OnTapOrb() {
    if (!GameModeManager::Instance()->IsInGame()) {
        characters->Show();
    }
}

void NextCharacterBarDisplay::OnLockPress() {
    insufficientXPAlert->Play();
}

void NextCharacterBarDisplay::OnStartApproach() {
    changeEffect->Play();
}

void NextCharacterBarDisplay::OnFinishApproach() {
    changeEffect->Stop();
    if (levelingWaiting) {
        LevelUpEffect();
    }
}

void NextCharacterBarDisplay::WhenStarted() {
    approacher.threshold = kFillThreshold;
    approacher.AddFloatApproachListener(this);
    SetCompletionDisplay(0);
    // Takes the present level without a show; otherwise lLevel's initial 0 would pass for a level
    // change in EachFrame.
    UpdateOrb();
}

void NextCharacterBarDisplay::EachFrame() {
    // The flag keeps a run from being started again in each frame. A jump from level 4 to 6 gives
    // one filling, after which UpdateOrb reads 6.
    if (!levelingWaiting && lLevel != ChallengeManager::Instance()->CurrentChallengerLevel()) {
        levelingWaiting = true;
        approacher.Approach(1);
    }
    approacher.Update();
}

void NextCharacterBarDisplay::UpdateOrb() {
    ChallengeManager& campaign = *ChallengeManager::Instance();
    lLevel = campaign.CurrentChallengerLevel();
    level->SetText(std::to_string(lLevel));
    characterSilhouette->color.a = campaign.ChallengersComplete() ? 0 : 1;
}

void NextCharacterBarDisplay::SetCompletionDisplay(float completion) {
    for (const auto& filler : fillers) {
        filler->SetFillAmount(completion);
    }
    // At a completion of 0.5, the glow's alpha is 0.3 + 0.7 * 0.5 = 0.65 and the effect's arc is
    // 180 degrees.
    exciter->color.a = Engine::Lerp(kDimmestGlow, 1.0f, completion);
    changeEffect->arc = completion * kFullCircle;
}

void NextCharacterBarDisplay::LevelUpEffect() {
    levelingWaiting = false;
    levelUpEffect->Show();
    approacher.Clear();
    SetCompletionDisplay(0);
    // Brings lLevel up to the campaign's level, so EachFrame sees no difference until the next
    // change.
    UpdateOrb();
}
