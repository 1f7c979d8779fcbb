/*
 * Keeps a map stop's page in step with the campaign and animates the changes. UpdateDisplay
 * compares the present state with that of the last update: a new completion plays through
 * OnDisplayCompleted to UnlockNext, which asks the map to scroll to the next stop and unlock it,
 * while a newly available stop waits for ShowUnlock. FinishUnlock may call UnlockNext again, so
 * one update can run along several stops. While a page is out of date isBehind is set, and
 * WhenDisabled uses it to settle the page at once.
 */
#include "economy/map/MapNodeDisplay.h"

#include "economy/map/ChallengerMapDisplay.h"
#include "economy/map/LockNoteDisplay.h"
#include "economy/map/NextCharacterBarDisplay.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Animatable.h"
#include "ui/shell/UIManager.h"
#include "ui/widgets/LockDisplay.h"

using Engine::Include;
using Engine::Ref;
using Tamsel::Callback;
using Status = Tamsel::ButtonAnimatable::Status;

namespace {

/// Lets the map arrive on screen before anything happens on it.
constexpr float kCompletionPause = 0.5f;

}  // namespace

ULVARO_REGISTER(MapNodeDisplay);

void MapNodeDisplay::Describe(Engine::TypeBuilder<MapNodeDisplay>& type) {
    type.Field("locked", &MapNodeDisplay::locked)
        .Field("unlocked", &MapNodeDisplay::unlocked)
        .Field("completed", &MapNodeDisplay::completed)
        .Field("blockProgression", &MapNodeDisplay::blockProgression)
        .Method("OnTapNode", &MapNodeDisplay::OnTapNode);
}

Engine::Vec3 MapNodeDisplay::MapPosition() const {
    return GetNode().Position();
}

void MapNodeDisplay::UpdateDisplay(bool reached) {
    isNodeReachedOnMap = reached;
    const bool available = IsAvailableOnMap();
    const bool done = IsCompleted();
    OnUpdateDisplay();

    // A stop that became both available and completed since the last update takes this branch; its
    // completed page comes with ShowUnlock, and LetsPass then carries on to the next stop.
    if (available && TransitionToUnlocked() && !wasAvailableOnMap) {
        isBehind = true;
        OnDisplayAvailableOnMap();
    } else if (done && TransitionToCompleted() && !wasCompleted) {
        Present(available, false);  // It may have been unlocked and won without the map being shown.
        // Set after Present, which clears it.
        isBehind = true;
        OnDisplayCompleted();
    } else {
        SetActivePage();
    }
    // Replaces what Present stored: a stop that has just become available is no scroll target
    // until ShowUnlock makes it one.
    isScrollTarget = available && wasAvailableOnMap;
    wasAvailableOnMap = available;
    wasCompleted = done;
}

Tamsel::Page& MapNodeDisplay::GetActivePage() {
    return PageFor(IsAvailableOnMap(), IsCompleted());
}

void MapNodeDisplay::SetActivePage() {
    Present(IsAvailableOnMap(), IsCompleted());
}

void MapNodeDisplay::ShowUnlock() {
    isNodeReachedOnMap = true;
    // Reached but not available, the stop stays locked and the chain of unlocks ends here.
    if (!IsAvailable()) {
        return;
    }
    isScrollTarget = true;
    // Without a visible lock, the instant callback goes straight on to the page animation.
    const Ref<LockDisplay> lock = Lock();
    (lock && lock->GetNode().IsActiveInScene() ? lock->Unlock() : Callback::Instant).Then(*this, [this] {
        GetActivePage().VisibleGoTo().Then(*this, [this] { FinishUnlock(); });
    });
}

void MapNodeDisplay::FocusAsActive() {
    if (const auto animatable = unlocked->GetNode().FindBelow<Tamsel::Animatable>()) {
        animatable->Play();
    }
}

void MapNodeDisplay::OnTapNode() {
    if (IsAvailableOnMap()) {
        OnOpenNode();
    }
}

Status MapNodeDisplay::GetStatus() {
    return IsAvailableOnMap() ? Status::Normal : Status::Disabled;
}

bool MapNodeDisplay::OnPlayButtonAnimation(Tamsel::ButtonAnimatable& button) {
    if (button.GetStatus() == Status::Disabled) {
        if (const Ref<LockDisplay> lock = Lock()) {
            lock->ShowLocked();
        }
        const Ref<MapNodeDisplay> current = Map().GetCurrentMapNodeDisplay();
        if (current) {
            current->FocusAsActive();
        }
        if (const Ref<LockNoteDisplay> note = Map().lockNote) {
            // With no current stop this passes null, and Explain just hides the bubble.
            note->Explain(*this, current.Get());
        }
        // The level orb's plate, which names the level reached, shakes too.
        if (const Ref<UIManager> ui = UIManager::Instance()) {
            if (const Ref<NextCharacterBarDisplay> bar = ui->FindScreen<NextCharacterBarDisplay>()) {
                bar->OnLockPress();
            }
        }
    }
    return false;
}

ChallengerMapDisplay& MapNodeDisplay::Map() const {
    // Inactive parents count, so the map is found while it is hidden too; the node must lie under
    // one.
    return *GetNode().FindAbove<ChallengerMapDisplay>(Include::Inactive);
}

Ref<MapNodeDisplay> MapNodeDisplay::GetPreviousMapNodeDisplay() const {
    return Map().GetMapNodeBefore(*this);
}

Ref<MapNodeDisplay> MapNodeDisplay::GetNextMapNodeDisplay() const {
    return Map().GetMapNodeAfter(*this);
}

void MapNodeDisplay::OnDisplayCompleted() {
    RunAfter(kCompletionPause, [this] {
        // The page is looked up after the pause, so it fits the state at that moment.
        GetActivePage().GoTo().Then(*this, [this] {
            isBehind = false;
            UnlockNext();
        });
    });
}

void MapNodeDisplay::WhenDisabled() {
    // The player has left in mid-animation. The campaign may be gone too, so this goes by the last update.
    if (isBehind) {
        Present(wasAvailableOnMap, wasCompleted);
    }
}

Tamsel::Page& MapNodeDisplay::PageFor(bool available, bool done) const {
    // Availability comes first: a completed stop that is not available on the map shows its locked
    // page.
    return *(!available ? locked : (done ? completed : unlocked));
}

void MapNodeDisplay::Present(bool available, bool done) {
    isBehind = false;
    isScrollTarget = available;
    PageFor(available, done).Set();
    if (const Ref<LockDisplay> lock = Lock()) {
        lock->GetNode().SetActive(!available);
    }
}

Ref<LockDisplay> MapNodeDisplay::Lock() const {
    return GetNode().FindBelow<LockDisplay>(Include::Inactive);
}

void MapNodeDisplay::FinishUnlock() {
    SetActivePage();
    OnUnlock.Trigger();
    OnUnlockDisplay();
    if (LetsPass()) {
        UnlockNext();  // The player has come further than one node since the map was last shown.
    }
}

void MapNodeDisplay::UnlockNext() {
    const Ref<MapNodeDisplay> next = GetNextMapNodeDisplay();

    // A stop that is no longer active in the scene does not move the map.
    if (next && GetNode().IsActiveInScene()) {
        Map().ScrollAndUnlock(*next);
    }
}
