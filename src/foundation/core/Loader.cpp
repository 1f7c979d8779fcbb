/*
 * Starts the load after a delay and moves the bar towards its progress on fixed steps.
 */
#include "foundation/core/Loader.h"

#include "engine/Runtime.h"
#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Slider.h"

namespace {

constexpr int kGameScene = 1;
constexpr float kDelay = 0.1f;
constexpr float kSharePerStep = 0.1f;

}  // namespace

ULVARO_REGISTER(Loader);

void Loader::Describe(Engine::TypeBuilder<Loader>& type) {
    type.Field("progress", &Loader::progress).Method("Load", &Loader::Load);
}

void Loader::Load() {
    loading = Engine::Runtime::Current().LoadScene(kGameScene);
}

void Loader::WhenStarted() {
    RunAfter(kDelay, [this] { Load(); });
}

void Loader::EachFixedStep() {
    if (loading) {
        // Each step closes a tenth of the gap: with progress at 0.5, a bar at 0 goes to 0.05 and
        // then 0.095.
        progress->SetValue(Engine::Lerp(progress->GetValue(), loading->progress, kSharePerStep));
    }
}
