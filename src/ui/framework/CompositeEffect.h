#pragma once

#include <vector>

#include "ui/framework/Effect.h"

namespace Tamsel {

/// Shows the active effects at and below its node as one, and lives as long as the longest.
class CompositeEffect : public Effect {
public:
    static void Describe(Engine::TypeBuilder<CompositeEffect>& type);

    /// These act on every child, inheriting or not, and neither move nor show the composite itself.
    Callback ShowAt(Engine::Vec3 position) override;
    Callback ShowAndDieAt(Engine::Vec3 position) override;
    float GetLifetime() const override;

private:
    void OnStop() override;
    void OnShow() override;

    std::vector<Engine::Ref<Effect>> Children() const;
    Callback ShowLongestLast(Callback (Effect::*show)(Engine::Vec3), Engine::Vec3 position);
};

}  // namespace Tamsel
