#include "match/board/TableTop.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(TableTop);

void TableTop::Describe(Engine::TypeBuilder<TableTop>& type) {
    type.Field("tableTop", &TableTop::tableTop);
}

void TableTop::Show() {
    if (GetNode().IsActiveInScene()) {
        StartRoutine(ShowWhenSettled());
    } else {
        tableTop->Set();
    }
}

Engine::Routine TableTop::ShowWhenSettled() {
    // The last game's table may still be leaving, and a book that is turning refuses to turn.
    while (tableTop->IsBookInTransition() || tableTop->IsSwitchRequested()) {
        co_await Engine::NextFrame();
    }
    tableTop->Show();
}

Tamsel::Callback TableTop::Hide() {
    StopAllRoutines();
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
