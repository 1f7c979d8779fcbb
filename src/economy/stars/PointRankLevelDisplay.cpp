/*
 * Keeps the markers of one bar and the points at which they lie. The points come from the board
 * through `Initialize` at each game start; until the first one they are 0, and so is `Threshold`.
 */
#include "economy/stars/PointRankLevelDisplay.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Slider.h"
#include "match/board/PointRankBoardManager.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(PointRankLevelDisplay);

void PointRankLevelDisplay::PointRankThreshold::Describe(Engine::TypeBuilder<PointRankThreshold>& type) {
    type.Field("threshold", &PointRankThreshold::threshold)
        .Field("thresholdMarker", &PointRankThreshold::thresholdMarker);
}

void PointRankLevelDisplay::Describe(Engine::TypeBuilder<PointRankLevelDisplay>& type) {
    type.Field("slider", &PointRankLevelDisplay::slider)
        .Field("additionText", &PointRankLevelDisplay::additionText)
        .Field("additionAnimatable", &PointRankLevelDisplay::additionAnimatable)
        .Field("toNextLevelAnimatable", &PointRankLevelDisplay::toNextLevelAnimatable)
        .Field("particles", &PointRankLevelDisplay::particles)
        .Field("thresholds", &PointRankLevelDisplay::thresholds);
}

void PointRankLevelDisplay::Initialize(const PointRankBoardManager& manager) {
    for (PointRankThreshold& marker : thresholds) {
        marker.points = manager.GetThreshold(marker.threshold);
    }
}

// The node is switched on again because the display hides a bar once the next one is complete. The
// markers keep their points here; only what was played or shown is undone.
void PointRankLevelDisplay::ResetDisplay() {
    GetNode().SetActive(true);
    slider->SetValue(0);
    isCompletionShown = false;
    additionAnimatable->Stop();
    for (PointRankThreshold& marker : thresholds) {
        marker.isShown = false;
        marker.thresholdMarker->Stop();
    }
    if (toNextLevelAnimatable) {
        toNextLevelAnimatable->Stop();
    }
}

// Takes the largest value rather than the last, so the markers may be listed in any order: 300,
// 100 and 200 give 300.
float PointRankLevelDisplay::Threshold() const {
    return thresholds.empty() ? 0 : std::ranges::max(thresholds, {}, &PointRankThreshold::points).points;
}
