#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class RichText;
}

/// Names the challenger above the table, with their level. It is filled each time the table comes on.
class OpponentPlateDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<OpponentPlateDisplay>& type);

private:
    void WhenEnabled() override;

    Engine::Ref<Engine::RichText> nameText;
    Engine::Ref<Engine::RichText> levelText;
};
