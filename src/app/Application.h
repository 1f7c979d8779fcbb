#pragma once

#include <functional>

#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Ref.h"
#include "platform/DataFolder.h"
#include "platform/DesktopNotifier.h"
#include "platform/LogFile.h"
#include "platform/PixelSize.h"

namespace Zekko::AutomatedTesting {
class TestSequence;
}

namespace App {

/// How a run is to be set up.
/// Where the game looks for its server unless told otherwise.
inline constexpr const char* kDefaultServer = "http://127.0.0.1:47300";

struct Options {
    std::string dataFolder;
    std::string assetFolder = Engine::InstalledFolder() + "/assets";
    std::uint64_t seed = 0;
    Platform::PixelSize screenSize;
    std::string language = "English";
    bool isDevelopmentRun = false;
    /// The build configuration to put in force before the game starts; empty for the one that the content chooses.
    std::string buildConfiguration;
    /// Records the taps as the test sequence of this name, on a copy of the data folder, and writes it on quitting.
    std::string record;
    /// The address of the game's server; empty to play without one.
    std::string server;
    /// Where photos are saved; empty for the person's own pictures folder.
    std::string picturesFolder;
    /// The game-services account's key file; empty for the person's own.
    std::string gameServicesAccount;
    /// A PEM file of certificate authorities that the game trusts beside the system's; empty for none.
    std::string certificateAuthority;
    /// The hosts that count as this machine, to which plain http may go; empty for the loopback addresses.
    std::vector<std::string> clearHosts;
    /// The desktop's programs that show notices at their time; without a scheduler the notices are only recorded.
    Platform::DesktopNotifier::Programs notifier;
    /// Stands in for the machine's clock when set, in seconds since 1970 began.
    std::function<double()> wallClock;
};

/// One run of the game, from taking its data folder to its last save. It has no window, sound device or loop: the
/// program, the scenario runner and the tests each bring their own, and so all run the same game.
class Application {
public:
    /// Throws, in words for the player, when the data folder or the content cannot be used.
    explicit Application(const Options& options);
    /// Tells the scene that the game is quitting before it is torn down.
    ~Application();

    /// Loads the first scene. What a host provides of its own, it provides before this.
    void Start();

    Engine::Runtime& GetRuntime() { return runtime; }

private:
    void StartRecording();
    void WriteRecording();

    std::string recordedName;
    Engine::Ref<Zekko::AutomatedTesting::TestSequence> recorded;
    std::string assetFolder;
    Platform::DataFolder dataFolder;
    Platform::LogFile logFile;
    Engine::Runtime runtime;
};

}  // namespace App
