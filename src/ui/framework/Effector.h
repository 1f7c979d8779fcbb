#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "ui/framework/Callback.h"

namespace Tamsel {

class Effect;

/// Shows throw-away copies of effect templates for game code, above the screens. A scene has one.
class Effector : public Engine::Component {
public:
    /// The one created last.
    static inline Engine::Ref<Effector> Instance;

    static void Describe(Engine::TypeBuilder<Effector>& type);

    static Callback ShowEffect(const Effect& effect, Engine::Vec3 position);
    static Callback ShowEffect(const Effect& effect, const Engine::Node& parent, Engine::Vec3 position);

    /// The copy lies below the effector, at a world position.
    Callback ShowEffectAt(const Effect& effect, Engine::Vec3 position);
    /// The copy lies beside `parent`, and so is drawn with it.
    Callback ShowEffectAt(const Effect& effect, const Engine::Node& parent, Engine::Vec3 position);

    Engine::Routine DestroyEffectAndCallBackAfter(Engine::Ref<Effect> instance, Callback callback, float time);

private:
    void WhenCreated() override { Instance = this; }
};

}  // namespace Tamsel
