#pragma once

#include "engine/widgets/Button.h"

namespace Tamsel {

/// A button that can also be held down. A hold swallows the click that its release would make.
class HoldButton : public Engine::Button {
public:
    static void Describe(Engine::TypeBuilder<HoldButton>& type);

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnPointerClick(const Engine::PointerEvent& event) override;

private:
    float holdTime = 0.5f;
    Engine::ActionList onHold;

    Engine::RoutineHandle holdingRoutine;
    bool throwOutNextClick = false;
};

}  // namespace Tamsel
