#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace Engine {
class Label;
}

/// A box on the screen to which diagnostic lines are appended, for as long as it shows.
class Print : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Print>& type);
    static void Log(std::string_view line);

    static inline Engine::Ref<Print> Instance;

private:
    void WhenCreated() override { Instance = this; }

    Engine::Ref<Engine::Label> text;
};
