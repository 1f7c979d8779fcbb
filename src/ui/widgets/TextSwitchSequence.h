#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

/// Shows one phrase after another, round and round, in the first text at or below its node. The first comes after one
/// interval, and the round goes on where it stopped when the component is enabled again.
class TextSwitchSequence : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TextSwitchSequence>& type);

private:
    void WhenEnabled() override { StartRoutine(Switch()); }
    void WhenDisabled() override { StopAllRoutines(); }

    Engine::Routine Switch();

    float interval = 1;
    std::vector<std::string> texts;
    int index = 0;
};
