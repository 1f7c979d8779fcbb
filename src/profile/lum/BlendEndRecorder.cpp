/*
 * Takes a snapshot of the local poses in a node tree, to restore them or to measure what has moved
 * since. Record must come before the lookups, which throw for nodes the snapshot lacks, including
 * those left out on purpose.
 */
#include "profile/lum/BlendEndRecorder.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Lum {

ULVARO_REGISTER(BlendEndRecorder);

void BlendEndRecorder::Describe(Engine::TypeBuilder<BlendEndRecorder>& type) {
    type.Field("locationError", &BlendEndRecorder::locationError)
        .Field("rotationError", &BlendEndRecorder::rotationError)
        .Field("scaleError", &BlendEndRecorder::scaleError);
}

void BlendEndRecorder::Record(Engine::Node& parent, bool excludeSelf) {
    // Each recording replaces the last, so a node never keeps an outdated entry that the lookup
    // would find first.
    Clear();
    RecordTree(parent, excludeSelf);
}

void BlendEndRecorder::Restore() const {
    for (const auto& [node, pose] : recorded) {
        if (node) {
            pose.Apply(*node);
        }
    }
}

const BlendEnd& BlendEndRecorder::GetSavedBlend(const Engine::Node& node) const {
    for (const auto& [each, pose] : recorded) {
        if (each == &node) {
            return pose;
        }
    }
    throw std::out_of_range(node.Path() + " was not recorded");
}

std::optional<BlendEnd> BlendEndRecorder::ReadSceneObjectChanges(const Engine::Node& node) const {
    // Starts neutral, so components within the tolerance come out as no change.
    BlendEnd change;
    const bool hasChanged =
        change.BeDifferenceValue(node, GetSavedBlend(node), {locationError, rotationError, scaleError});
    return hasChanged ? std::optional(change) : std::nullopt;
}

void BlendEndRecorder::RecordTree(Engine::Node& node, bool excludeSelf) {
    const auto objector = node.Find<AntiRecorder>();
    if (!excludeSelf && !(objector && objector->DoNotRecord())) {
        recorded.emplace_back(node, BlendEnd::Get(node));
    }
    for (const auto& child : node.Children()) {
        // Only the top node can be excluded by the flag. An objecting node is skipped alone, and
        // its children are still visited.
        RecordTree(*child, false);
    }
}

}  // namespace Lum
