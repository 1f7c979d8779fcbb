#pragma once

#include "engine/scene/Component.h"
#include "match/modes/Recyclable.h"
#include "ui/framework/Callback.h"

namespace Tamsel {
class Page;
}

/// Brings the page with the board on and off. While it is inactive itself, it only chooses what its book will show.
class TableTop : public Engine::Component, public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<TableTop>& type);

    void Show();
    Tamsel::Callback Hide();
    void OnRecycle() override;

private:
    Engine::Routine ShowWhenSettled();

    Engine::Ref<Tamsel::Page> tableTop;
};
