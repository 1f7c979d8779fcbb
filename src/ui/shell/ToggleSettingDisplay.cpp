/*
 * Activates the panel whose position in the list equals the given index, and deactivates the
 * others.
 */
#include "ui/shell/ToggleSettingDisplay.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(ToggleSettingDisplay);

void ToggleSettingDisplay::Describe(Engine::TypeBuilder<ToggleSettingDisplay>& type) {
    type.Base<Component>().Field("panels", &ToggleSettingDisplay::panels);
}

void ToggleSettingDisplay::UpdateDisplayValue(int index) {
    for (const Engine::Ref<Engine::Node>& panel : panels) {
        // The distance from the start is the panel's index: with three panels and index 1, only
        // the second is active.
        panel->SetActive(std::ranges::find(panels, panel) - panels.begin() == index);
    }
}
