#pragma once

#include <string>

#include "engine/math/Area.h"

namespace Engine {

enum class PlatformKind { Desktop, Android, IOS };

void Describe(EnumBuilder<PlatformKind>& type);

/// What the game may know of the machine and of how it was started. The host fills in `Shared<Device>()` before the
/// first scene loads.
struct Device {
    PlatformKind platform = PlatformKind::Desktop;
    /// The English name of the user's language, such as "Spanish".
    std::string language = "English";
    /// The part of the screen that no notch or system bar covers, in fractions of the screen.
    Area safeArea{{0, 0}, {1, 1}};
    /// Where saves and logs are kept; empty when nothing is to be kept.
    std::string dataFolder;
    bool isDevelopmentRun = false;
    /// Keeps the list of the saved records' keys, as a development run does, for a test that records where it starts.
    bool listsSavedKeys = false;
    /// This installation's secret key, by which the backend knows it. Never logged.
    std::string deviceKey;
    /// The game's server as "scheme://host:port", which replaces those of every service address; empty for none.
    std::string serverAddress;
    /// Set by the game; the host paces its frames to it.
    int targetFrameRate = 60;
};

/// The folder of the files installed with the program, found from the place of the running executable.
std::string InstalledFolder();

}  // namespace Engine
