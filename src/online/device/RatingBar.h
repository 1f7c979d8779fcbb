#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Sprite;
}  // namespace Engine

/// A row of stars, one button each: a tap lights the stars up to the one tapped, and gives the rating, 1 to 5.
class RatingBar : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.2F;

    static void Describe(Engine::TypeBuilder<RatingBar>& type);

    void OnRatingCicked(int starIndex);
    /// Lights every star up to and including this one, and dims the rest.
    void UpdateRatingBarDisplay(int starIndex);

    Engine::Ref<Engine::Sprite> inactiveStarSprite;
    Engine::Color inactiveColor;
    Engine::Ref<Engine::Sprite> activeStarSprite;
    Engine::Color activeColor;
    std::function<void(int)> OnRatingGiven;

    std::vector<Engine::Ref<Engine::Button>> starBtns;

private:
    void WhenCreated() override;
    void WhenEnabled() override { UpdateRatingBarDisplay(-1); }
};
