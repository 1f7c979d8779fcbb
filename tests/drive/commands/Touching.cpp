// Checking that what can be pressed is large enough for a finger.

#include <algorithm>

#include "drive/Command.h"
#include "drive/Targets.h"
#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphic.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"

namespace Drive {
namespace {

using namespace Engine;

/// In UI units, each way.
constexpr float kSmallestTarget = 120;
/// For the rounding of a button's corners through its scale.
constexpr float kSlack = 0.5f;

/// What a finger can hit: the button's rectangle, and those of the hit targets below it.
Vec2 ReachOf(const Node& node) {
    Area reach = WorldAreaOf(node);
    for (const Ref<Graphic>& graphic : node.FindAllBelow<Graphic>()) {
        if (graphic->hitTarget && graphic->GetNode().GetRect()) {
            const Area area = WorldAreaOf(graphic->GetNode());
            reach = {{std::min(reach.min.x, area.min.x), std::min(reach.min.y, area.min.y)},
                     {std::max(reach.max.x, area.max.x), std::max(reach.max.y, area.max.y)}};
        }
    }
    return reach.Size() * kUnitsPerWorldUnit;
}

void ExpectTouchable(const Invocation& /*call*/) {
    std::string faults;
    for (const Ref<Button>& button : FindAllInScene<Button>()) {
        const Node& node = button->GetNode();
        if (!button->CanClick() || !node.GetRect() || !IsShown(node) || !IsReachable(node)) {
            continue;
        }
        if (const Vec2 size = ReachOf(node); std::min(size.x, size.y) < kSmallestTarget - kSlack) {
            faults += Format("\n  {} is {:.0f}x{:.0f}", node.Path(), size.x, size.y);
        }
    }
    if (!faults.empty()) {
        throw std::runtime_error(faults);
    }
}

const CommandSet kTouchingCommands{
    {"expect-touchable", "Fail if a button that can be pressed is less than 120 units either way", ExpectTouchable},
};

}  // namespace
}  // namespace Drive
