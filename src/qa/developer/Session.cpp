/*
 * Logs a login's start and outcome and times the span between them: `LogIn` starts the stop watch,
 * so it must run before either outcome method takes its lap.
 */
#include "qa/developer/Session.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "foundation/core/StopWatch.h"

Session::Session() : url(Engine::Shared<Engine::Device>().serverAddress + "/restTest/clean.json") {}

void Session::LogIn() {
    Engine::Log::Info(R"({"carge":"carge"})");
    Core::StopWatch::Start();
}

void Session::OnLoginSuccessful() {
    Engine::Log::Info("Put successful");
    Core::StopWatch::Lap();
}

void Session::OnLoginFailed(const std::exception& error) {
    Engine::Log::Error(error.what());
    Engine::Log::Info("Failed to put");
    Core::StopWatch::Lap();
}
