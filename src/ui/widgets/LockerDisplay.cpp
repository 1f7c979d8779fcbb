#include "ui/widgets/LockerDisplay.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Book.h"

void LockerDisplay::Describe(Engine::TypeBuilder<LockerDisplay>& type) {
    type.Field("unlocked", &LockerDisplay::unlocked).Field("locked", &LockerDisplay::locked);
}

void LockerDisplay::UpdateDisplay() {
    OnUpdateDisplay();
    Tamsel::Page& page = OnShouldLock() ? *locked : *unlocked;
    if (Tamsel::Book& book = page.GetBook(); book.GetNode().IsActiveInScene()) {
        book.GoToPage(page);
    } else {
        page.Set();
    }
}
