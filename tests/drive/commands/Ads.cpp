// The desktop's sample ads.

#include <stdexcept>

#include "drive/Command.h"
#include "engine/base/Shared.h"
#include "platform/ads/SampleAds.h"

namespace Drive {
namespace {

// A missing service and one of another class both leave the cast null, so callers get either the
// sample ads or the exception and need no check of their own.
Platform::SampleAds& Ads() {
    auto* ads = dynamic_cast<Platform::SampleAds*>(Engine::Provided<Engine::RewardedVideoService>());
    if (ads == nullptr) {
        throw std::runtime_error("The game has no sample ads");
    }
    return *ads;
}

Platform::SampleAds::Mode ModeNamed(const std::string& name) {
    using Mode = Platform::SampleAds::Mode;
    if (name == "ready") {
        return Mode::Ready;
    }
    if (name == "none") {
        return Mode::None;
    }
    if (name == "error") {
        return Mode::Error;
    }
    if (name == "fail") {
        return Mode::Fail;
    }
    throw std::invalid_argument("Not a mode of the sample ads: " + name);
}

// Ads() is evaluated before its argument, so in a game without sample ads even a misspelled mode
// is answered with the error about the missing ads.
const CommandSet kAdsCommands{
    {"ads MODE",
     "Sets the sample ads: ready (as a network would), none (never ready), error (a show answers an error), fail (a "
     "show ends as failed)",
     [](const Invocation& call) { Ads().SetMode(ModeNamed(call.arguments[0].text)); }},
};

}  // namespace
}  // namespace Drive
