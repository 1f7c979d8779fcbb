#include "game/engine/board/TableTop.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(TableTop);

void TableTop::Describe(Engine::TypeBuilder<TableTop>& type) {
    type.Field("tableTop", &TableTop::tableTop);
}

void TableTop::Show() {
    if (GetNode().IsActiveInScene()) {
        tableTop->Show();
    } else {
        tableTop->Set();
    }
}

Tamsel::Callback TableTop::Hide() {
    if (GetNode().IsActiveInScene() && tableTop->IsShowing()) {
        return tableTop->Hide();
    }
    tableTop->SetDefault();
    return Tamsel::Callback::Instant;
}

void TableTop::OnRecycle() {
    Hide();
    // In mid-transition the page is lifted out of its book, where the mode's own search may miss it.
    for (const auto& recyclable : tableTop->GetNode().FindAllBelow<Recyclable>(Engine::Include::Inactive)) {
        if (recyclable && recyclable != this) {
            recyclable->OnRecycle();
        }
    }
}
