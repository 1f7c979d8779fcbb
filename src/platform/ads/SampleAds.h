#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/RewardedVideo.h"

namespace Platform {

class AdPlayer;

/// The desktop's rewarded videos: a short card of the game's own, marked as a sample, played by its overlay. An ad is
/// ready a while after loading begins and again after each show. Tests set how it behaves.
class SampleAds final : public Engine::RewardedVideoService {
public:
    enum class Mode {
        /// Loads, shows and finishes as an ad network would.
        Ready,
        /// Never has an ad.
        None,
        /// Answers a show with an error.
        Error,
        /// Starts a show that ends as failed.
        Fail,
    };

    /// In seconds of the wall's time.
    static constexpr float kLoadSeconds = 2;

    void Initialize(const std::string& gameId) override;
    void SetListener(Engine::Ref<Engine::RewardedVideoListener> newListener) override { listener = newListener; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& shownPlacement) override;

    void SetMode(Mode newMode);
    Mode GetMode() const { return mode; }
    bool IsShowing() const { return showing; }

    // For the overlay.
    void AttachPlayer(AdPlayer& adPlayer);
    /// Runs what is due; the overlay calls it every frame.
    void Tick(float seconds);
    /// The overlay's show has ended.
    void Finished(Engine::VideoShowResult result);

private:
    void Later(std::function<void(Engine::RewardedVideoListener&)> event);
    void BeginLoading();

    Engine::Ref<Engine::RewardedVideoListener> listener;
    Engine::Ref<AdPlayer> player;
    Mode mode = Mode::Ready;
    bool initialized = false;
    bool loaded = false;
    bool showing = false;
    float loading = -1;
    std::string placement;
    std::vector<std::function<void(Engine::RewardedVideoListener&)>> due;
    /// For the frame after this one.
    std::vector<std::function<void(Engine::RewardedVideoListener&)>> afterFocus;
};

}  // namespace Platform
