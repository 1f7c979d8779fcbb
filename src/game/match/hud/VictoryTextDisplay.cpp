/*
 * Finds the text that fits a victory's rank, plays its animation and hands the caller the callback
 * for it. A VictoryText switches its first child and not itself, and the display searches inactive
 * texts too, so a cleared text can be shown again.
 */
#include "game/match/hud/VictoryTextDisplay.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "goods/stars/Ranker.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(VictoryText);

void VictoryText::Describe(Engine::TypeBuilder<VictoryText>& type) {
    type.Field("rank", &VictoryText::rank).Field("showAnimation", &VictoryText::showAnimation);
}

Tamsel::Callback VictoryText::Show() const {
    Engine::Node& text = GetNode().Child(0);
    text.SetActive(true);
    return Tamsel::Animatable::On(text).Play(showAnimation);
}

void VictoryText::Clear() const {
    GetNode().Child(0).SetActive(false);
}

ULVARO_REGISTER(VictoryTextDisplay);

void VictoryTextDisplay::Describe(Engine::TypeBuilder<VictoryTextDisplay>& type) {
    type.Field("clearOnDisable", &VictoryTextDisplay::clearOnDisable);
}

Tamsel::Callback VictoryTextDisplay::ShowVictory(int rank) const {
    for (const auto& text : GetNode().FindAllBelow<VictoryText>(Engine::Include::Inactive)) {
        // A rank below Three is raised to it, so rank 1 finds the text marked Three.
        if (text->rank == std::max(rank, static_cast<int>(Rank::Three))) {
            return text->Show();
        }
    }
    return Tamsel::Callback::Instant;
}

void VictoryTextDisplay::Clear() const {
    // Clears all texts, since the display keeps no record of which one it showed.
    for (const auto& text : GetNode().FindAllBelow<VictoryText>(Engine::Include::Inactive)) {
        text->Clear();
    }
}

void VictoryTextDisplay::WhenDisabled() {
    if (clearOnDisable) {
        Clear();
    }
}
