/*
 * Keeps a shared list of points in order of creation, so that one can be found by id without a
 * reference to it.
 */
#include "ui/framework/TrailTargetPoint.h"

#include "engine/base/Listeners.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"

namespace Tamsel {
namespace {

/// The list sheds the points that are destroyed.
struct TrailTargetPoints : Engine::Listeners<TrailTargetPoint> {};

}  // namespace

ULVARO_REGISTER(TrailTargetPoint);

void TrailTargetPoint::Describe(Engine::TypeBuilder<TrailTargetPoint>& type) {
    type.Base<Component>().Field("id", &TrailTargetPoint::id);
}

Engine::Ref<TrailTargetPoint> TrailTargetPoint::Find(std::string_view id) {
    // Ids are compared at the time of the search, not on registration. Of two points with the same
    // id, the one appended first is returned.
    for (const Engine::Ref<TrailTargetPoint>& point : Engine::Shared<TrailTargetPoints>().Copy()) {
        if (point->id == id) {
            return point;
        }
    }
    return nullptr;
}

void TrailTargetPoint::WhenCreated() {
    Engine::Shared<TrailTargetPoints>().Append(this);
}

}  // namespace Tamsel
