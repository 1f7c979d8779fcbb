#pragma once

#include <span>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "ui/framework/Callback.h"

namespace Tamsel {

class ColorProfile;

/// A short visual event, such as a burst of particles or a flash. Showing it also plays the `NoiseEffect` beside it,
/// and gives a callback that fires when its lifetime has passed, stopped or not.
class Effect : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Effect>& type);

    /// Shows them all, and gives the callback of the first that lives longest.
    static Callback PlaySet(std::span<const Engine::Ref<Effect>> effects);

    bool IsShowing() const { return showing; }
    /// Whether a composite effect above shows this one along with itself.
    bool Inherits() const { return inherit; }

    Callback Show();
    void Stop();
    /// Moves to the world position first.
    virtual Callback ShowAt(Engine::Vec3 position);
    /// Shows a copy there, which destroys itself afterwards.
    virtual Callback ShowAndDieAt(Engine::Vec3 position);

    virtual void AssignColorProfile(const ColorProfile& colorProfile);
    /// In seconds.
    virtual float GetLifetime() const = 0;

protected:
    virtual void OnStop() = 0;
    virtual void OnShow() = 0;

private:
    bool inherit = true;

    bool showing = false;
};

}  // namespace Tamsel
