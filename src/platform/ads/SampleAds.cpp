/*
 * Stands in for an ad network with a timer and two queues of events. Initialize starts the
 * loading, Tick counts it down and marks an ad as loaded, Show hands it to the attached player,
 * and Finished starts the next load. The listener is called from Tick alone, so no call to Show or
 * Finished reaches back into the game before it returns.
 */
#include "platform/ads/SampleAds.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "platform/ads/AdPlayer.h"

namespace Platform {

void SampleAds::Initialize(const std::string& gameId) {
    if (gameId.empty() || initialized) {
        return;
    }
    initialized = true;
    BeginLoading();
}

void SampleAds::BeginLoading() {
    loaded = false;
    // A negative value means that nothing is loading, and Tick passes it over.
    loading = mode == Mode::None ? -1 : kLoadSeconds;
}

bool SampleAds::IsReady(const std::string& /*placement*/) const {
    // The mode is tested too, because changing to None leaves an ad that has loaded marked as
    // such.
    return loaded && !showing && mode != Mode::None;
}

void SampleAds::SetMode(Mode newMode) {
    mode = newMode;
    Engine::Log::Info(Engine::Format("[Ads] Sample ads set to mode {}", static_cast<int>(mode)));
    // The wait starts afresh: a change 1.5 seconds into loading still takes the full 2 seconds
    // from here. During a show this is left to Finished.
    if (initialized && !showing && !loaded) {
        BeginLoading();
    }
}

void SampleAds::Later(std::function<void(Engine::RewardedVideoListener&)> event) {
    due.push_back(std::move(event));
}

void SampleAds::Show(const std::string& shownPlacement) {
    // The running ad goes on untouched; just the new request gets the error.
    if (showing) {
        Later([](auto& heard) { heard.OnAdsDidError("An ad is showing already"); });
        return;
    }
    // In Error mode IsReady can still be true, so a game can meet an error after being told that
    // an ad is there.
    if (mode == Mode::Error || mode == Mode::None || !player) {
        Later([](auto& heard) { heard.OnAdsDidError("No ad could be shown"); });
        return;
    }
    // In a development run the game shows an ad whether or not one has loaded; the sample has one at hand.
    placement = shownPlacement;
    showing = true;
    loaded = false;
    player->Play(mode == Mode::Fail);
    Later([shownPlacement](auto& heard) { heard.OnAdsDidStart(shownPlacement); });
}

void SampleAds::Finished(Engine::VideoShowResult result) {
    if (!showing) {
        return;
    }
    showing = false;
    Engine::Log::Info(Engine::Format("[Ads] The sample ad ended: {}",
                                     result == Engine::VideoShowResult::Failed ? "failed" : "finished"));
    // Heard once the game has its focus back, as on a phone, so that what the ad pays counts from then.
    afterFocus.emplace_back([shown = placement, result](auto& heard) { heard.OnAdsDidFinish(shown, result); });
    BeginLoading();
}

void SampleAds::AttachPlayer(AdPlayer& adPlayer) {
    player = &adPlayer;
}

void SampleAds::Tick(float seconds) {
    if (loading >= 0 && !showing) {
        loading -= seconds;
        if (loading < 0 && mode != Mode::None) {
            loaded = true;
            Later([shown = std::string("rewardedVideo")](auto& heard) { heard.OnAdsReady(shown); });
        }
    }
    // What waited in afterFocus moves to due as the old due list is taken out, so it is heard one
    // Tick later. Events added by a listener during the loop go into the new list and wait as
    // well.
    for (auto& event : std::exchange(due, std::exchange(afterFocus, {}))) {
        if (listener) {
            event(*listener);
        }
    }
}

}  // namespace Platform
