#include "drive/Targets.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/HitTest.h"

namespace Drive {

using namespace Engine;

namespace {

/// An alpha or a scale below this cannot be seen.
constexpr float kFaintest = 1e-4f;

std::string WithoutColorTags(std::string text) {
    for (const char* opening : {"<color=", "</color"}) {
        for (std::size_t start = text.find(opening); start != std::string::npos; start = text.find(opening)) {
            text.erase(start, std::min(text.find('>', start), text.size()) - start + 1);
        }
    }
    return text;
}

}  // namespace

Area WorldAreaOf(const Node& node) {
    if (!node.GetRect()) {
        return {node.Position().XY(), node.Position().XY()};
    }
    const auto corners = node.GetRect()->WorldCorners();
    const auto [left, right] = std::ranges::minmax(corners, {}, &Vec3::x);
    const auto [bottom, top] = std::ranges::minmax(corners, {}, &Vec3::y);
    return {{left.x, bottom.y}, {right.x, top.y}};
}

Vec2 MiddleOf(const Node& node) {
    return WorldAreaOf(node).Center();
}

Vec2 MiddleOf(const Gui::Control& control) {
    const GuiRect& pixels = control.pixels;
    const Vec2 middle{pixels.x + pixels.width / 2, Camera::Main().ScreenSize().y - pixels.y - pixels.height / 2};
    return Camera::Main().ScreenToWorld(middle).XY();
}

bool IsShown(const Node& node) {
    if (!node.IsActiveInScene()) {
        return false;
    }
    const Area area = WorldAreaOf(node);
    const Vec3 scale = node.LossyScale();
    const auto fades = [](const Ref<CanvasGroup>& group) { return group->IsEnabled() && group->alpha < kFaintest; };
    const auto clips = [&](const Ref<Mask>& mask) {
        return mask->IsEnabled() && mask->GetNode().GetRect() && !WorldAreaOf(mask->GetNode()).Overlaps(area);
    };
    return std::min(std::abs(scale.x), std::abs(scale.y)) >= kFaintest && Camera::Main().WorldArea().Overlaps(area) &&
           std::ranges::none_of(node.FindAllAbove<CanvasGroup>(), fades) &&
           std::ranges::none_of(node.FindAllAbove<Mask>(), clips);
}

bool IsReachable(const Node& node) {
    const Ref<Node> hit = HitAt(Vec3::Of(MiddleOf(node)));
    if (!hit) {
        return false;
    }
    const Ref<Button> button = hit->FindAbove<Button>();
    return hit->IsBelow(node) || node.IsBelow(button ? button->GetNode() : *hit);
}

std::vector<Ref<Node>> FindShown(const Word& target) {
    std::vector<Ref<Node>> found;
    if (target.isQuoted) {
        for (const Ref<Label>& label : FindAllInScene<Label>()) {
            const bool isDrawn = label->IsEnabled() && label->color.a * label->Tint().a >= kFaintest;
            const std::string text = WithoutColorTags(label->GetText());
            // A leading * stands for any beginning, as in "*[Bot]".
            const bool matches =
                target.text.starts_with('*') ? text.ends_with(target.text.substr(1)) : text == target.text;
            if (isDrawn && matches) {
                found.emplace_back(label->GetNode());
            }
        }
    } else {
        found = Shared<Scene>().Root().FindAllByPathEnd(target.text);
    }
    std::erase_if(found, [](const Ref<Node>& node) { return !IsShown(*node); });
    return found;
}

Node& NodeAt(std::string_view pathEnd) {
    const std::vector<Ref<Node>> all = Shared<Scene>().Root().FindAllByPathEnd(pathEnd);
    std::vector<Ref<Node>> found = all;
    std::erase_if(found, [&](const Ref<Node>& node) { return all.size() > 1 && !node->IsActiveInScene(); });
    if (found.size() == 1) {
        return *found.front();
    }
    std::string message = Format("'{}' fits {} nodes, not one", pathEnd, all.size());
    for (const Ref<Node>& node : all) {
        message += "\n  " + node->Path();
    }
    throw std::invalid_argument(message);
}

}  // namespace Drive
