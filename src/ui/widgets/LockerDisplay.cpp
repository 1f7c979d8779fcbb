/*
 * Picks one of two pages by asking the subclass whether to lock, and shows a timed note when the
 * locked look is tapped.
 */
#include "ui/widgets/LockerDisplay.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Book.h"

ULVARO_REGISTER(LockerDisplay);

void LockerDisplay::Describe(Engine::TypeBuilder<LockerDisplay>& type) {
    type.Field("unlocked", &LockerDisplay::unlocked)
        .Field("locked", &LockerDisplay::locked)
        .Field("note", &LockerDisplay::note)
        .Field("noteText", &LockerDisplay::noteText)
        .Field("lockedNote", &LockerDisplay::lockedNote, Redadaz::TranslateField{})
        .Field("noteSeconds", &LockerDisplay::noteSeconds, Engine::AtLeast{0})
        .Method("OnTapLocked", &LockerDisplay::OnTapLocked);
}

void LockerDisplay::UpdateDisplay() {
    // Runs before OnShouldLock, so a subclass can refresh what its answer depends on.
    OnUpdateDisplay();
    Tamsel::Page& page = OnShouldLock() ? *locked : *unlocked;
    if (Tamsel::Book& book = page.GetBook(); book.GetNode().IsActiveInScene()) {
        book.GoToPage(page);
    } else {
        page.Set();
    }
}

void LockerDisplay::OnTapLocked() {
    if (!note || !noteText || lockedNote.empty()) {
        return;
    }
    // Stops the timer of an earlier tap, which would hide the note too soon: at 2.5 seconds, with
    // taps at 0 and 2, the note goes at 4.5 and not at 2.5.
    hiding.Stop();
    noteText->SetText(Redadaz::Combiner::Combine(lockedNote, NoteArgument()));
    note->SetActive(true);
    if (const auto appear = note->Find<Tamsel::Animatable>()) {
        appear->Play();
    }
    hiding = RunAfter(noteSeconds, [this] { note->SetActive(false); });
}
