#include "foundation/core/StopWatch.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"

namespace Core {
namespace {

struct LastStart {
    double dateTime = 0;
};

}  // namespace

void StopWatch::Start() {
    Engine::Shared<LastStart>().dateTime = Engine::Time::Wall();
}

void StopWatch::Lap() {
    const double seconds = Engine::Time::Wall() - Engine::Shared<LastStart>().dateTime;
    Engine::Log::Info(Engine::Format("Lapped at {} seconds", seconds));
}

}  // namespace Core
