#pragma once

#include <vector>

#include "engine/scene/Component.h"

/// Shows the value of one setting as one of several panels. For a switch, the first is off and the second on.
class ToggleSettingDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ToggleSettingDisplay>& type);

    /// An index without a panel shows none.
    void UpdateDisplayValue(int index);
    void UpdateDisplayValue(bool value) { UpdateDisplayValue(value ? 1 : 0); }

private:
    std::vector<Engine::Ref<Engine::Node>> panels;
};
