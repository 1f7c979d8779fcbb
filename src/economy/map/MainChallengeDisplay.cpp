/*
 * Runs a two-faced popup by setting and playing clips on one animatable. OnDisplay picks the
 * starting state: the introduction for a level not yet marked as introduced, otherwise the
 * challenge face with both clips at their end. Taps then go through SwitchFaces, and
 * showingChallenger records which face was last asked for.
 */
#include "economy/map/MainChallengeDisplay.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "game/campaign/MainCharacterProfile.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Animatable.h"

namespace {

constexpr float kIntroductionPause = 0.02f;

}  // namespace

ULVARO_REGISTER(MainChallengeDisplay);

void MainChallengeDisplay::Describe(Engine::TypeBuilder<MainChallengeDisplay>& type) {
    type.Base<ChallengeDisplay>()
        .Field("characterImage", &MainChallengeDisplay::characterImage)
        .Field("challengeName", &MainChallengeDisplay::challengeName)
        .Field("challengeResponse", &MainChallengeDisplay::challengeResponse)
        .Field("challengerSwitch", &MainChallengeDisplay::challengerSwitch)
        .Field("switchClip", &MainChallengeDisplay::switchClip)
        .Field("introductionClip", &MainChallengeDisplay::introductionClip)
        .Field("introductionSound", &MainChallengeDisplay::introductionSound)
        .Method("OnTapShowChallenger", &MainChallengeDisplay::OnTapShowChallenger)
        .Method("OnTapShowChallenge", &MainChallengeDisplay::OnTapShowChallenge);
}

bool MainChallengeDisplay::CanShow(const CharacterProfile& challenger) const {
    return dynamic_cast<const MainCharacterProfile*>(&challenger) != nullptr && CanShowLevel(challenger.level);
}

bool MainChallengeDisplay::ShouldShowIntroduction() const {
    return !ChallengeManager::Player().challengerProgressV2.IsIntroduced(characterProfile->level);
}

void MainChallengeDisplay::Introduce() {
    showingChallenger = true;
    // Marked before the clip starts, so closing the popup in mid-introduction does not bring it
    // back next time.
    ChallengeManager::Player().challengerProgressV2.SetIntroduced(characterProfile->level);
    // The switch clip starts on the challenger's face, so its first frame turns the popup to that
    // side before the introduction plays.
    challengerSwitch->SetFirstFrame(switchClip);
    challengerSwitch->SetFirstFrame(introductionClip);
    RunAfter(kIntroductionPause, [this] {
        challengerSwitch->PlayForward(introductionClip);
        introductionSound.Play();
    });
}

void MainChallengeDisplay::OnTapShowChallenger() {
    if (!showingChallenger) {
        SwitchFaces(true);
    }
}

void MainChallengeDisplay::OnTapShowChallenge() {
    if (showingChallenger) {
        SwitchFaces(false);
    }
}

void MainChallengeDisplay::OnDisplay() {
    challengerSwitch->Pause();
    if (ShouldShowIntroduction()) {
        Introduce();
    } else {
        showingChallenger = false;
        challengerSwitch->SetLastFrame(introductionClip);
        challengerSwitch->SetLastFrame(switchClip);
    }
}

void MainChallengeDisplay::OnUpdateChallenge() {
    // Needs a MainCharacterProfile, the type that CanShow tests for.
    const MainCharacterProfile& profile = *characterProfile.As<MainCharacterProfile>();
    characterImage->sprite = profile.image;
    challengeName->SetText(profile.challengerName);
    challengeResponse->SetText(profile.challengeResponse);
}

void MainChallengeDisplay::SwitchFaces(bool toChallenger) {
    // A tap during a switch returns here before showingChallenger changes, so the flag stays in
    // step with the clip that is playing.
    if (std::exchange(transitioning, true)) {
        return;
    }
    showingChallenger = toChallenger;
    challengerSwitch->SetLastFrame(introductionClip);  // It may not have ended.
    // The clip runs from the challenger to the challenge, so going back to the challenger plays it
    // in reverse.
    challengerSwitch->SetReverse(toChallenger);
    challengerSwitch->Play(switchClip).Then(*this, [this] { transitioning = false; });
}
