#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class RichText;
}

/// Covers a page with a panel until the campaign has reached a level.
class PageLockDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PageLockDisplay>& type);

private:
    void WhenEnabled() override;

    int minLevel = 0;
    Engine::Ref<Engine::Node> panel;
    Engine::Ref<Engine::RichText> levelText;
};
