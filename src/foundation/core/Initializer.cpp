/*
 * Runs the start-up sequence from WhenCreated. Logging is switched on before anything else, then
 * the managers' first pass runs, then the cursor and frame rate are put into shared engine state,
 * and the singleton assets follow. The second manager pass comes last because it may rely on all
 * of these.
 */
#include "foundation/core/Initializer.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/graphics/Cursor.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Manager.h"
#include "foundation/core/Singleton.h"

namespace {

void RunPass(const Engine::Node& top, void (ManagerBase::*pass)()) {
    for (const auto& manager : top.FindAllBelow<ManagerBase>()) {
        Engine::Guarded([&] { (*manager.*pass)(); });
    }
}

}  // namespace

ULVARO_REGISTER(Initializer);

void Initializer::Describe(Engine::TypeBuilder<Initializer>& type) {
    type.Field("cursor", &Initializer::cursor)
        .Field("frameRate", &Initializer::frameRate)
        .Field("singletonAssets", &Initializer::singletonAssets);
}

void Initializer::EditorInitialize() {
    for (const auto& asset : singletonAssets) {
        // Entries that are not a Singleton are skipped.
        if (const auto singleton = asset.As<Singleton>()) {
            singleton->Initialize();
        }
    }
}

void Initializer::WhenCreated() {
    Engine::Log::SetEnabled(true);
    RunPass(GetNode(), &ManagerBase::Initialize);
    const Engine::Vec2 middle = cursor ? cursor->Size() / 2 : Engine::Vec2{};
    // Rounding down keeps the point on whole pixels: a 33 by 33 cursor gives 16, 16. Without a
    // cursor sprite it is 0, 0.
    Engine::Shared<Engine::Cursor>() = {cursor, {std::floor(middle.x), std::floor(middle.y)}};
    Engine::Shared<Engine::Device>().targetFrameRate = frameRate;
    EditorInitialize();
    RunPass(GetNode(), &ManagerBase::AfterInitialized);
}
