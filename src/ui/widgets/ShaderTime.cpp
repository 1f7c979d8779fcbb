#include "ui/widgets/ShaderTime.h"

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/reflection/Reflect.h"

namespace {

/// Small enough to stay precise on a phone, and a whole number of sine waves, so that none jumps.
constexpr double kWrapSeconds = 32 * Engine::kPi;

}  // namespace

ULVARO_REGISTER(ShaderTime);

void ShaderTime::Describe(Engine::TypeBuilder<ShaderTime>& /*type*/) {}

void ShaderTime::EachFrame() {
    Engine::Camera::Main().shaderValues["_ShaderTime"] =
        static_cast<float>(std::fmod(Engine::Time::UnscaledNow(), kWrapSeconds));
}
