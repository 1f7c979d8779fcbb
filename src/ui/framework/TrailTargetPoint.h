#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace Tamsel {

/// Marks a place on screen that trails of particles fly to, such as a coin counter. `TrailTarget`s find it by its id.
class TrailTargetPoint : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TrailTargetPoint>& type);

    /// The oldest living point of this id, if any.
    static Engine::Ref<TrailTargetPoint> Find(std::string_view id);

private:
    void WhenCreated() override;

    std::string id;
};

}  // namespace Tamsel
