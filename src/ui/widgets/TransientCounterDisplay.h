#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class RichText;
}

/// Counts a wait upward in minutes and seconds. It keeps counting while its node is inactive.
class TransientCounterDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TransientCounterDisplay>& type);

    /// Begins again at 0:00.
    void StartCounter();
    /// The text stays as it is.
    void StopCounter();

private:
    void UpdateCounter();
    void ShowAndSchedule();

    float interval = 1;
    Engine::Ref<Engine::RichText> counterText;

    int counterTime = 0;
    std::string timerId;
};
