/*
 * Opens a chest on the first tap and, once UnlockAfterBoxOpening has subscribed it to the opening
 * popup's page, shows its own due page when the popup is in and refreshes the map when it is out.
 */
#include "economy/map/ChestMapNodeDisplay.h"

#include "economy/boxes/GachaBoxOpenDisplay.h"
#include "economy/map/ChallengerMapDisplay.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/PopupBook.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(ChestMapNodeDisplay);

void ChestMapNodeDisplay::Describe(Engine::TypeBuilder<ChestMapNodeDisplay>& type) {
    type.Base<MapNodeDisplay>();
}

void ChestMapNodeDisplay::OnPageEndFinish(Tamsel::Page& page) {
    page.RemovePageEndListener(this);
    Map().UpdateFocusedMapNodeDisplay();
}

void ChestMapNodeDisplay::OnPageBeginFinish(Tamsel::Page& page) {
    page.RemovePageBeginListener(this);
    SetActivePage();
}

void ChestMapNodeDisplay::UnlockAfterBoxOpening() {
    Tamsel::Page& page = *UIManager::Instance()->FindPopup<GachaBoxOpenDisplay>()->GetPopupBook().GetPopupPage();
    page.AddPageBeginListener(this);
    page.AddPageEndListener(this);
}

void ChestMapNodeDisplay::OnOpenNode() {
    // Completion is tested first, so a tap on a completed chest leaves the flag alone.
    if (!IsCompleted() && !std::exchange(opening, true)) {
        Open();
    }
}
