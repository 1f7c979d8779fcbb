#pragma once

#include <string>

#include "engine/scene/Component.h"

/// Pops up the popup book on its node when tapped, and hides it a while after the last tap.
class TooltipDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TooltipDisplay>& type);

    void OnTapDisplay();
    void Hide();

private:
    float showInterval = 3;

    std::string timeoutId;
};
