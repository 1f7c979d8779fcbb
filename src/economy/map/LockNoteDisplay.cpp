/*
 * Places a speech bubble beside a tapped stop and hides it after a delay. Explain picks the words
 * through Reason, works out in this node's own space whether the bubble fits above the stop, and
 * turns the tail to match. Each call replaces the note before it, as they share one bubble and one
 * hiding routine.
 */
#include "economy/map/LockNoteDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/map/ChallengerDisplay.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Numbers.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "ui/framework/Animatable.h"

namespace {

/// The upper edge of the masked view, in the node's space.
float ViewTop(const Engine::Mask& view, const Engine::Node& node) {
    float top = -std::numeric_limits<float>::infinity();
    for (const Engine::Vec3& corner : view.GetNode().GetRect()->WorldCorners()) {
        top = std::max(top, node.WorldToLocal().Point(corner).y);
    }
    return top;
}

}  // namespace

ULVARO_REGISTER(LockNoteDisplay);

void LockNoteDisplay::Describe(Engine::TypeBuilder<LockNoteDisplay>& type) {
    using Self = LockNoteDisplay;
    type.Field("bubble", &Self::bubble)
        .Field("text", &Self::text)
        .Field("tail", &Self::tail)
        .Field("appear", &Self::appear)
        .Field("winFirst", &Self::winFirst, Redadaz::TranslateField{})
        .Field("openFirst", &Self::openFirst, Redadaz::TranslateField{})
        .Field("height", &Self::height)
        .Field("reach", &Self::reach)
        .Field("showSeconds", &Self::showSeconds);
}

std::string LockNoteDisplay::Reason(MapNodeDisplay& inTheWay) const {
    if (auto* const challenger = dynamic_cast<ChallengerDisplay*>(&inTheWay)) {
        return Redadaz::Combiner::Combine(winFirst, Core::Comma(challenger->Level()));
    }
    return openFirst;
}

void LockNoteDisplay::Explain(const MapNodeDisplay& tapped, MapNodeDisplay* inTheWay) {
    // A hide still pending from the last tap would close the new note early.
    hiding.Stop();
    if (inTheWay == nullptr) {
        bubble->SetActive(false);
        return;
    }
    text->SetText(Reason(*inTheWay));
    const Engine::Vec3 stop = GetNode().WorldToLocal().Point(tapped.GetNode().Position());
    // With a reach of 260, a stop at x 300 puts the bubble at 260 and the tail 40 to its right.
    const float x = std::clamp(stop.x, -reach, reach);
    // With the stop at y 100, a height of 190 and a bubble 120 tall, the top is 350, so a view
    // ending at 340 sends the bubble down to -90.
    const float top = stop.y + height + bubble->GetRect()->Size().y / 2;
    const auto view = GetNode().FindAbove<Engine::Mask>();
    const bool below = view && top > ViewTop(*view, GetNode());
    bubble->SetLocalPosition({x, below ? stop.y - height : stop.y + height, 0});
    // The tail points at the stop from whichever side the bubble is on.
    const float tailY = std::abs(tail->LocalPosition().y);
    // tailY has lost its sign because the last note may have left the tail on either side.
    tail->SetLocalPosition({stop.x - x, below ? tailY : -tailY, 0});
    tail->SetLocalScale({1, below ? -1.0f : 1.0f, 1});
    bubble->SetActive(true);
    appear->Play();
    hiding = RunAfter(showSeconds, [this] { bubble->SetActive(false); });
}
