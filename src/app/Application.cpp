#include "app/Application.h"

#include "app/Services.h"
#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Camera.h"
#include "foundation/configuration/ConfigurationManager.h"
#include "platform/DeviceKey.h"

namespace App {

using namespace Engine;

namespace {

constexpr const char* kConfigurations = "data/configuration/manager";

}  // namespace

Application::Application(const Options& options)
    : dataFolder(options.dataFolder),
      logFile(dataFolder.PathOf("ulvaro.log")),
      runtime(options.assetFolder, options.seed) {
    Log::Info(Format("Starting with seed {}", options.seed));

    auto& device = Shared<Device>();
    device.dataFolder = dataFolder.Path();
    device.language = options.language;
    device.isDevelopmentRun = options.isDevelopmentRun;
    device.deviceKey = Platform::ReadOrMakeDeviceKey(dataFolder.PathOf("device.key"));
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
    runtime.AnnounceQuit();
}

void Application::Start() {
    runtime.LoadSceneNow(Content().SceneNames().at(0));
}

}  // namespace App
