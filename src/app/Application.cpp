/*
 * Sets up one run from the given options, opens the first scene and, when a recording was asked
 * for, saves it at the end. The constructor fills the shared device, clock and camera, then
 * provides the services and applies a chosen build configuration, so all of that is in place
 * before Start loads a scene. Start also picks the test sequence to record into and shares it
 * through TestRun. The destructor writes that sequence out while the runtime and data folder still
 * exist.
 */
#include "app/Application.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Services.h"
#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentWriter.h"
#include "engine/graphics/Camera.h"
#include "engine/reflection/Reflect.h"
#include "foundation/configuration/ConfigurationManager.h"
#include "platform/DeviceKey.h"
#include "qa/zekko/AutomatedTestManager.h"

namespace App {

using namespace Engine;

namespace {

constexpr const char* kConfigurations = "data/configuration/manager";
constexpr const char* kCollection = "data/tests/collection";

/// A copy of the data folder for a recording, so that the tester's own saves are never written.
std::string ScratchCopy(const std::string& folder) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / Format("ulvaro-recording-{}", getpid());
    // A process id can come round again, so an earlier run's folder may still be here; the copy
    // below throws on files that already exist.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    // An empty or missing source folder is no error: the scratch folder stays empty and the
    // recording starts without saves.
    if (!folder.empty() && std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename() != "lock") {
                std::filesystem::copy(entry.path(), scratch / entry.path().filename(),
                                      std::filesystem::copy_options::recursive);
            }
        }
    }
    return scratch.string();
}

}  // namespace

// Members are initialised in the order the class declares them, so dataFolder must stay declared
// before logFile, which takes its path from it.
Application::Application(const Options& options)
    : recordedName(options.record),
      assetFolder(options.assetFolder),
      dataFolder(options.record.empty() ? options.dataFolder : ScratchCopy(options.dataFolder)),
      logFile(dataFolder.PathOf("ulvaro.log")),
      runtime(options.assetFolder, options.seed) {
    Log::Info(Format("Starting with seed {}", options.seed));

    auto& device = Shared<Device>();
    device.dataFolder = dataFolder.Path();
    device.language = options.language;
    device.isDevelopmentRun = options.isDevelopmentRun;
    device.deviceKey = Platform::ReadOrMakeDeviceKey(dataFolder.PathOf("device.key"));
    device.serverAddress = options.server;
    Shared<Clock>().wall = options.wallClock;
    Camera::Main().SetScreenSize(options.screenSize.width, options.screenSize.height);
    ProvideServices(dataFolder, options);
    if (!options.buildConfiguration.empty()) {
        Content()
            .Load<Fodrel::ConfigurationManager>(kConfigurations)
            .ApplyBuildConfiguration(options.buildConfiguration);
    }
}

Application::~Application() {
    // An exception that leaves a destructor ends the program, so the write, which can throw, goes
    // through Guarded.
    Guarded([this] { WriteRecording(); });
    runtime.AnnounceQuit();
}

void Application::Start() {
    runtime.LoadSceneNow(Content().SceneNames().at(0));
    if (!recordedName.empty()) {
        StartRecording();
    }
}

void Application::StartRecording() {
    using namespace Zekko::AutomatedTesting;
    Shared<Device>().listsSavedKeys = true;
    // A sequence of the collection is recorded again from its own saved game; any other is new.
    Ref<TestSequence> sequence;
    // Any standard exception, whether from loading the collection or from looking up the name,
    // leads to a new sequence.
    try {
        sequence = Content().Load<TestSequenceCollection>(kCollection).GetTestSequence(recordedName);
    } catch (const std::exception&) {
        sequence = Content().Create<TestSequence>();
        sequence->SetName(recordedName);
        sequence->SetNavigatorClass(TypeOf<ButtonNavigator>(), true);
    }
    if (sequence->recordingMode == TestSequence::RecordMode::UpdateSequence) {
        // Into the copy's store before the game loads it, so that the recording starts from the test's own save.
        sequence->ApplyTestPlayerData();
    }
    // The same sequence is held here and in TestRun, so WriteRecording finds what was recorded
    // during the run.
    recorded = sequence;
    Shared<TestRun>().record = sequence;
}

void Application::WriteRecording() {
    // Without a record name, or if Start was never reached, there is no sequence and nothing is
    // written.
    if (!recorded || !recorded->recording) {
        return;
    }
    recorded->StopRecording();
    const std::string text = WriteContent(Value::Of(*recorded));
    // Beside the other tests of the content when it can be written to, else in the data folder.
    const std::string fileName = "/" + recorded->TestName() + ".yaml";
    // The first folder that takes the file ends the search: a test named Shop goes to
    // data/tests/Shop.yaml under the assets, or else to Shop.yaml in the scratch copy.
    for (const std::string& folder : {assetFolder + "/data/tests", dataFolder.Path()}) {
        std::ofstream file(folder + fileName);
        // A file that failed to open fails the insertion too, and the flush brings out errors,
        // such as a full disk, that buffering would hide until after the success message.
        if (file << text && file.flush()) {
            std::cout << "Recorded " << folder + fileName << "\n";
            return;
        }
    }
    Log::Error("The recording could not be written");
}

}  // namespace App
