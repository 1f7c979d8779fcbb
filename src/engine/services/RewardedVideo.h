#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace Engine {

/// How a shown video ended.
enum class VideoShowResult { Finished, Skipped, Failed };

/// Hears the platform's video ads. Every call comes on the main thread, never inside the call that caused it.
struct RewardedVideoListener {
    virtual ~RewardedVideoListener() = default;
    virtual void OnAdsReady(const std::string& placement) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placement) = 0;
    virtual void OnAdsDidFinish(const std::string& placement, VideoShowResult result) = 0;
};

/// The platform's rewarded videos. While one plays it holds the screen, and the game is paused behind it as an app is
/// on a phone: focus is lost and game time stands still until the video ends.
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    /// Starts loading ads for the game of this id. An empty id loads nothing.
    virtual void Initialize(const std::string& gameId) = 0;
    /// One listener at a time; a new one replaces the last.
    virtual void SetListener(Ref<RewardedVideoListener> listener) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    /// Shows an ad of the placement, or answers with an error.
    virtual void Show(const std::string& placement) = 0;
};

}  // namespace Engine
