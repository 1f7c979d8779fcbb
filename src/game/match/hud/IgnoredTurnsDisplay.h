#pragma once

#include "engine/math/Color.h"
#include "foundation/core/Testable.h"
#include "ui/widgets/SimpleAnimatedBarDisplay.h"

namespace Engine {
class Image;
}

/// A row of bars, one for each time-out that the human has left.
class IgnoredTurnsDisplay : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<IgnoredTurnsDisplay>& type);

    void SetTurnsAmount(int turnsAmount);
    void DisplayRemainingTurns(int remainingTurns) { barMeter.ShowBars(remainingTurns, true); }

private:
    BarMeter barMeter;
};

/// One of those bars. Its colour tells how many are left.
class IgnoredTurnsBarDisplay : public SimpleAnimatedBarDisplay {
public:
    static void Describe(Engine::TypeBuilder<IgnoredTurnsBarDisplay>& type);

    void OnInitialize(int index) override { SetColor(index); }
    void OnUpdate(int index) override { SetColor(index); }

private:
    void SetColor(int index) const;

    std::vector<Engine::Color> colors;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Image> glow;
};
