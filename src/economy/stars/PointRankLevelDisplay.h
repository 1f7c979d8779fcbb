#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "goods/stars/Ranker.h"

namespace Engine {
class RichText;
class Slider;
}  // namespace Engine
namespace Tamsel {
class Animatable;
}
class PointRankBoardManager;

/// One bar of a `PointRankDisplay`, with a marker for each rank that lies on it.
class PointRankLevelDisplay : public Engine::Component {
public:
    struct PointRankThreshold {
        static void Describe(Engine::TypeBuilder<PointRankThreshold>& type);

        Rank threshold = Rank::None;
        /// Played when the rank is reached.
        Engine::Ref<Tamsel::Animatable> thresholdMarker;

        float points = 0;
        bool isShown = false;
    };

    static void Describe(Engine::TypeBuilder<PointRankLevelDisplay>& type);

    /// Learns the points behind its markers.
    void Initialize(const PointRankBoardManager& manager);
    void ResetDisplay();
    /// The points at which the bar is full.
    float Threshold() const;

    /// Point particles fly to its handle.
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::RichText> additionText;
    Engine::Ref<Tamsel::Animatable> additionAnimatable;
    /// Optional; played when the bar is full.
    Engine::Ref<Tamsel::Animatable> toNextLevelAnimatable;
    Engine::Color particles;
    std::vector<PointRankThreshold> thresholds;

    bool isCompletionShown = false;
};
