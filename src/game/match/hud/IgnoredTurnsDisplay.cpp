/*
 * Shows the human's remaining time-outs as bars and fades each bar to the colour for its index.
 * SetTurnsAmount sets up the row, and DisplayRemainingTurns in the header then updates it.
 */
#include "game/match/hud/IgnoredTurnsDisplay.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace {
constexpr float kFadeTime = 0.5f;
}

ULVARO_REGISTER(IgnoredTurnsDisplay);

void IgnoredTurnsDisplay::Describe(Engine::TypeBuilder<IgnoredTurnsDisplay>& type) {
    type.Method("SetTurnsAmount", &IgnoredTurnsDisplay::SetTurnsAmount, Zekko::TestHookAttribute{})
        .Method("DisplayRemainingTurns", &IgnoredTurnsDisplay::DisplayRemainingTurns, Zekko::TestHookAttribute{});
}

void IgnoredTurnsDisplay::SetTurnsAmount(int turnsAmount) {
    barMeter.SetParent(GetNode());
    barMeter.SetBars(turnsAmount);
}

ULVARO_REGISTER(IgnoredTurnsBarDisplay);

void IgnoredTurnsBarDisplay::Describe(Engine::TypeBuilder<IgnoredTurnsBarDisplay>& type) {
    type.Base<SimpleAnimatedBarDisplay>()
        .Field("colors", &IgnoredTurnsBarDisplay::colors)
        .Field("image", &IgnoredTurnsBarDisplay::image)
        .Field("glow", &IgnoredTurnsBarDisplay::glow);
}

void IgnoredTurnsBarDisplay::SetColor(int index) const {
    // An index without a colour leaves the bar as it is: with three colours, 0 to 2 are used and 3
    // changes nothing.
    if (index >= 0 && index < std::ssize(colors)) {
        glow->FadeColor(colors[index], kFadeTime);
        image->FadeColor(colors[index], kFadeTime);
        // The image also fades to the colour's alpha, over the same time so that both fades end
        // together. The glow gets no such call.
        image->FadeAlpha(colors[index].a, kFadeTime);
    }
}
