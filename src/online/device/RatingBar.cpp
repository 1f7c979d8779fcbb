/*
 * Collects the buttons among the node's children as stars, and answers a tap by recolouring the
 * row and passing the rating to the one callback. Star indexes start at 0 and ratings at 1.
 */
#include "online/device/RatingBar.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"

ULVARO_REGISTER(RatingBar);

void RatingBar::Describe(Engine::TypeBuilder<RatingBar>& type) {
    type.Field("inactiveStarSprite", &RatingBar::inactiveStarSprite)
        .Field("inactiveColor", &RatingBar::inactiveColor)
        .Field("activeStarSprite", &RatingBar::activeStarSprite)
        .Field("activeColor", &RatingBar::activeColor)
        .Method("OnRatingCicked", &RatingBar::OnRatingCicked);
}

void RatingBar::WhenCreated() {
    starBtns.clear();
    for (const Engine::Ref<Engine::Node>& child : GetNode().Children()) {
        if (const auto button = child->Find<Engine::Button>()) {
            // Counts the buttons found so far, not the children: in a row of label, star, star the
            // stars get 0 and 1.
            const int index = static_cast<int>(starBtns.size());
            button->clicked.Add(*this, [this, index] { OnRatingCicked(index); });
            starBtns.push_back(button);
        }
    }
    UpdateRatingBarDisplay(0);
}

void RatingBar::OnRatingCicked(int starIndex) {
    // A tap on index 3 lights stars 0 to 3 and gives the rating 4.
    UpdateRatingBarDisplay(starIndex);
    if (OnRatingGiven) {
        OnRatingGiven(starIndex + 1);
    }
}

void RatingBar::UpdateRatingBarDisplay(int starIndex) {
    for (int i = 0; i < static_cast<int>(starBtns.size()); ++i) {
        const auto& star = starBtns[static_cast<std::size_t>(i)];
        if (!star) {
            continue;
        }
        const auto image = star->GetNode().Find<Engine::Image>();
        if (!image) {
            continue;
        }
        // Index 0 lights the first star alone, and -1, used on enabling, lights none.
        const bool lit = i <= starIndex;
        image->sprite = lit ? activeStarSprite : inactiveStarSprite;
        image->FadeColor(lit ? activeColor : inactiveColor, kFadeSeconds);
    }
}
