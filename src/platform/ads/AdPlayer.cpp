/*
 * Runs one sample ad at a time and drives the ad service's clock. WhenCreated hands the player to
 * the service, Play shows the screen and stops the game, and EachFrame counts the remaining time
 * down. End, reached from the close button or from a failing ad's countdown, gives the game back
 * its time, focus and back key and then reports to SampleAds.
 */
#include "platform/ads/AdPlayer.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Input.h"
#include "platform/ads/SampleAds.h"

namespace Platform {

namespace {

SampleAds* Ads() {
    // Null when the service provided is of another kind; callers then leave it alone.
    return dynamic_cast<SampleAds*>(Engine::Provided<Engine::RewardedVideoService>());
}

}  // namespace

ULVARO_REGISTER(AdPlayer);

void AdPlayer::Describe(Engine::TypeBuilder<AdPlayer>& type) {
    type.Field("screen", &AdPlayer::screen)
        .Field("countdownText", &AdPlayer::countdownText)
        .Field("countdown", &AdPlayer::countdown)
        .Field("closeButton", &AdPlayer::closeButton)
        .Field("adSeconds", &AdPlayer::adSeconds, Engine::AboveZero{})
        .Method("OnTapClose", &AdPlayer::OnTapClose);
}

void AdPlayer::WhenCreated() {
    screen->SetActive(false);
    if (auto* ads = Ads()) {
        ads->AttachPlayer(*this);
    }
}

void AdPlayer::Play(bool fails) {
    if (playing) {
        return;
    }
    playing = true;
    failing = fails;
    remaining = fails ? kFailSeconds : adSeconds;
    screen->SetActive(true);
    countdown->SetActive(true);
    closeButton->SetActive(false);
    // Set here as well as in EachFrame, so that the text of an earlier ad is not left standing.
    // Rounded up, 4.2 seconds reads as 5.
    countdownText->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
    // The game is paused behind the ad: it loses focus, and its time stands still until the ad ends.
    savedScale = Engine::Time::Scale();
    // End puts back the scale saved above rather than 1, so a game that ran slowed returns to
    // that.
    Engine::Time::SetScale(0);
    Engine::Runtime::Current().SetFocus(false);
    Engine::Input::Main().ClaimBackKey(&GetNode(), [this] {
        if (closeButton->IsActive()) {
            OnTapClose();
        }
    });
}

void AdPlayer::OnTapClose() {
    // A tap during the countdown does nothing, nor does a second tap once End has cleared playing.
    if (playing && remaining <= 0) {
        End(false);
    }
}

void AdPlayer::End(bool failed) {
    playing = false;
    screen->SetActive(false);
    Engine::Input::Main().ReleaseBackKey(GetNode());
    Engine::Time::SetScale(savedScale);
    Engine::Runtime::Current().SetFocus(true);
    if (auto* ads = Ads()) {
        ads->Finished(failed ? Engine::VideoShowResult::Failed : Engine::VideoShowResult::Finished);
    }
}

void AdPlayer::EachFrame() {
    const float seconds = Engine::Time::UnscaledDelta();
    // At 0 the countdown stops, so the branch below runs once for each ad; one that did not fail
    // then waits for its close button.
    if (playing && remaining > 0) {
        remaining -= seconds;
        countdownText->SetText(std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f)))));
        if (remaining <= 0) {
            if (failing) {
                End(true);
            } else {
                countdown->SetActive(false);
                closeButton->SetActive(true);
            }
        }
    }
    // Ticked without an ad too, since loading and the listener's events depend on it.
    if (auto* ads = Ads()) {
        ads->Tick(seconds);
    }
}

}  // namespace Platform
