#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/Callback.h"

namespace Engine {
class Clip;
}

/// The word for a victory of one rank. Its first child is the text.
class VictoryText : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VictoryText>& type);

    Tamsel::Callback Show() const;
    void Clear() const;

    int rank = 0;

private:
    Engine::Ref<Engine::Clip> showAnimation;
};

/// Chooses among the victory texts below it.
class VictoryTextDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VictoryTextDisplay>& type);

    /// The ranks up to three share one text.
    Tamsel::Callback ShowVictory(int rank) const;
    void Clear() const;

private:
    void WhenDisabled() override;

    bool clearOnDisable = true;
};
