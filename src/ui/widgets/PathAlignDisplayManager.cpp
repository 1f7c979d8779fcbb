/*
 * Samples a curve by distance and lays displays out along it. `GenerateEvenCurve` turns the curve
 * into points that know their share of the distance, `UpdateDisplay` adds up spacing and padding
 * for each display, and `GetEvenPointAt` turns the resulting ratio into a position. The samples
 * are shared state, so they must be generated before anything is placed. `WhenLoaded` runs these
 * steps in that order on request, then trims the parents.
 */
#include "ui/widgets/PathAlignDisplayManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Collections.h"
#include "foundation/core/DebugText.h"
#include "foundation/core/Extrema.h"
#include "foundation/core/Geometry.h"
#include "ui/widgets/BezierCurve.h"

ULVARO_REGISTER(PathAlignDisplay);

void PathAlignDisplay::Describe(Engine::TypeBuilder<PathAlignDisplay>& type) {
    type.Field("padding", &PathAlignDisplay::padding);
}

ULVARO_REGISTER(PathAlignDisplayManager);

void PathAlignDisplayManager::Describe(Engine::TypeBuilder<PathAlignDisplayManager>& type) {
    type.Field("spacing", &PathAlignDisplayManager::spacing)
        .Field("curveEveningResolution", &PathAlignDisplayManager::curveEveningResolution)
        .Field("curve", &PathAlignDisplayManager::curve)
        .Field("pathAlignParent", &PathAlignDisplayManager::pathAlignParent)
        .Field("pathAlignDisplays", &PathAlignDisplayManager::pathAlignDisplays)
        .Field("recalculatePath", &PathAlignDisplayManager::recalculatePath)
        .Field("trimParents", &PathAlignDisplayManager::trimParents)
        .Method("TrimParent", &PathAlignDisplayManager::TrimParent, Zekko::TestHookAttribute{});
}

// Without a parent to search, the list of displays that came from content is kept.
void PathAlignDisplayManager::UpdatePathAlignDisplays() {
    if (pathAlignParent) {
        pathAlignDisplays = pathAlignParent->GetNode().FindAllBelow<PathAlignDisplay>();
    }
    GenerateEvenCurve();
}

// Equal steps of the curve's parameter cover unequal distances, so each sample records how far
// along it lies. Samples at distances 0, 3 and 4 get the ratios 0, 0.75 and 1, and the ranges
// 0.75, 0.25 and 0. The last range stays 0, which `GetEvenPointAt` relies on.
void PathAlignDisplayManager::GenerateEvenCurve() {
    if (!curve) {
        return;
    }
    curvePoints.clear();
    float total = 0;
    for (int i = 0; i < curveEveningResolution; ++i) {
        const Engine::Vec3 point =
            curve->GetPointAt(static_cast<float>(i) / static_cast<float>(curveEveningResolution));
        if (!curvePoints.empty()) {
            curvePoints.back().range = Distance(curvePoints.back().point, point);
            total += curvePoints.back().range;
        }
        curvePoints.push_back({point, total});
    }
    // When all samples coincide, the total is 0 and dividing by it would spoil every ratio.
    if (total > 0) {
        for (EvenCurvePoint& sample : curvePoints) {
            sample.ratio /= total;
            sample.range /= total;
        }
    }
}

void PathAlignDisplayManager::UpdateDisplay() {
    float distance = 0;
    for (const auto& display : pathAlignDisplays) {
        // Spacing also comes before the first display. With spacing 2, paddings (1, 3) and (1, 0)
        // and a curve of length 12, the displays stand at 3 and 9, so at the ratios 0.25 and 0.75.
        distance += spacing + display->padding.x;
        const float length = curve->Length();
        display->GetNode().SetPosition(GetEvenPointAt(length > 0 ? distance / length : 0));
        distance += display->padding.y;
    }
}

Engine::Vec3 PathAlignDisplayManager::GetEvenPointAt(float ratio) const {
    const auto base = Core::BaseOf(curvePoints, &EvenCurvePoint::ratio, ratio);
    const EvenCurvePoint& sample = base.item;
    Engine::Log::Info(
        Engine::Format("{} {} {} {} {}", ratio, Core::PrintVal(sample.point), sample.ratio, sample.range, base.index));
    // The last sample has no successor, and a range of 0 cannot be divided by, so the point itself
    // is the answer.
    if (sample.range == 0) {
        return sample.point;
    }
    const EvenCurvePoint& next = curvePoints[static_cast<std::size_t>(base.index) + 1];
    return Engine::Lerp(sample.point, next.point, (ratio - sample.ratio) / sample.range);
}

void PathAlignDisplayManager::TrimParents() {
    std::vector<Engine::Ref<Engine::Rect>> parents;
    for (const auto& display : pathAlignDisplays) {
        if (const auto parent = display->GetNode().Parent(); parent && parent->GetRect()) {
            // Displays often share a parent, which needs trimming only once.
            Core::AddUnique(parents, parent->GetRect());
        }
    }
    for (const auto& parent : parents) {
        TrimParent(*parent);
    }
}

void PathAlignDisplayManager::WhenLoaded() {
    if (std::exchange(recalculatePath, false)) {
        UpdatePathAlignDisplays();
        UpdateDisplay();
    }
    // Trimming measures the children where they stand, so it has to follow the placing.
    if (std::exchange(trimParents, false)) {
        TrimParents();
    }
}

// Works in the parent's old local space. Children of width 2 centred at 3 and 7 span 2 to 8, so a
// parent with a middle pivot moves to 5 and becomes 6 wide, and the children end up at -2 and 2.
// Every child needs a rectangle, whether or not it is a display.
void PathAlignDisplayManager::TrimParent(Engine::Rect& parent) {
    Engine::Node& node = parent.GetNode();
    const auto children = node.Children();
    std::vector<Engine::Vec2> centres;
    std::vector<Engine::Area> areas;
    for (const auto& child : children) {
        const Engine::Area own = child->GetRect()->LocalArea();
        centres.push_back(child->LocalPosition().XY() + own.Center());
        areas.push_back(Core::RectAround(centres.back(), own.Size()));
    }
    Core::Print(centres);

    const Engine::Area enclosing = Core::GetEnclosingRect(areas);
    const Engine::Vec3 origin = Engine::Vec3::Of(enclosing.At(parent.Pivot()));
    node.SetLocalPosition(node.LocalToParent().Point(origin));
    parent.SetSize(enclosing.Size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Engine::Rect& rect = *children[i]->GetRect();
        // The size measured earlier is set again, in case resizing the parent stretched the child.
        rect.SetSize(areas[i].Size());
        children[i]->SetLocalPosition(
            Engine::Vec3::Of(areas[i].At(rect.Pivot()) - origin.XY(), children[i]->LocalPosition().z));
    }
}
