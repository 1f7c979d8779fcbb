/*
 * Offers a rematch after an online duel and shows what the opponent answers. The button and the
 * popup each listen to the rematch sub-control of the duel control: the button swaps its icons and
 * sends the request, while the popup shows the opponent's request or refusal as text. The button
 * also listens to the duel itself, to give way to a notice when the opponent or the link is gone.
 * Whether rematches are used up is read from the previous game mode.
 */
#include "online/multiplayer/RematchButtonDisplay.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "foundation/audio/NoiseSet.h"
#include "foundation/core/SceneHelpers.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/GameMode.h"
#include "match/board/GameModeManager.h"
#include "online/multiplayer/MultiplayerGameOverDisplay.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/OnlineMenuDisplay.h"
#include "online/multiplayer/RemoteDuel.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/PopupBook.h"

ULVARO_REGISTER(RematchButtonDisplay);
ULVARO_REGISTER(RematchRequestDisplay);

namespace {

// Null without a session or a duel control. Callers test the pointer before they use it.
RemoteRematchRequestSubControl* RematchRequests() {
    const auto session = MultiplayerManager::Instance();
    return session && session->remoteDuelControl
               ? session->remoteDuelControl->GetSubControl<RemoteRematchRequestSubControl>()
               : nullptr;
}

}  // namespace

void RematchButtonDisplay::Describe(Engine::TypeBuilder<RematchButtonDisplay>& type) {
    type.Field("rematch", &RematchButtonDisplay::rematch)
        .Field("limitRematch", &RematchButtonDisplay::limitRematch)
        .Field("disabledRematch", &RematchButtonDisplay::disabledRematch)
        .Field("noRematch", &RematchButtonDisplay::noRematch)
        .Field("rematchIcon", &RematchButtonDisplay::rematchIcon)
        .Field("rematchLoader", &RematchButtonDisplay::rematchLoader)
        .Field("rematchAccept", &RematchButtonDisplay::rematchAccept)
        .Field("barParent", &RematchButtonDisplay::barParent)
        .Field("goneText", &RematchButtonDisplay::goneText)
        .Field("opponentGone", &RematchButtonDisplay::opponentGone, Redadaz::TranslateField{})
        .Field("linkGone", &RematchButtonDisplay::linkGone, Redadaz::TranslateField{})
        .Method("OnTapRematch", &RematchButtonDisplay::OnTapRematch)
        .Method("IsRematchExpired", &RematchButtonDisplay::IsRematchExpired);
}

void RematchButtonDisplay::WhenCreated() {
    barMeter.SetParent(barParent);
}

void RematchButtonDisplay::WhenStarted() {
    if (auto* requests = RematchRequests())
        requests->AddRematchRequestListener(this);
}

// Sets the button up afresh each time it appears, since duel, mode and remaining rematches may
// differ from the last time. Without a duel it stops early and leaves the icons and meter as they
// were.
void RematchButtonDisplay::WhenEnabled() {
    const auto session = MultiplayerManager::Instance();
    remoteDuel = session ? session->remoteDuel : nullptr;
    gameMode = GameModeManager::Instance()->previousGameMode;
    const auto duel = remoteDuel.lock();
    if (!duel)
        return;
    // Lets the player ask again; OnTapRematch sets this flag and takes no second request while it
    // stands.
    requested = false;
    // A mode without the limit tag, or no mode at all, gets the plain icon. A limited one gets the
    // limit icon while rematches remain and the disabled icon at 0.
    if (!gameMode || !gameMode->HasGameTag(GameTag::LimitedRematches)) {
        ShowIcon(rematchIcon);
    } else {
        ShowIcon(IsUsedUp(*gameMode) ? disabledRematch : limitRematch);
    }
    duel->AddPlayerListener(this);
    // Must come before UpdateButton, which may play noRematch straight away if the opponent has
    // already left.
    if (noRematch)
        noRematch->SetFirstFrame();
    UpdateButton();
    if (barParent && gameMode) {
        // The meter gets its full size first and its filled bars second: a mode with 3 rematches
        // and 1 remaining has 3 places and shows 1 bar.
        barMeter.Initialize(gameMode->maxRematches);
        barMeter.ShowBars(gameMode->GetRemainingRematches(), false);
        meterBars = gameMode->GetRemainingRematches();
    }
}

// Undoes the AddPlayerListener of WhenEnabled. The duel may have ended meanwhile, and then there
// is nothing to leave.
void RematchButtonDisplay::WhenDisabled() {
    if (const auto duel = remoteDuel.lock())
        duel->RemovePlayerListener(this);
}

// Both tests are needed: a count of 0 means nothing in a mode without the limit tag, and such a
// mode never runs out.
bool RematchButtonDisplay::IsUsedUp(const GameMode& mode) const {
    return mode.HasGameTag(GameTag::LimitedRematches) && mode.GetRemainingRematches() == 0;
}

// Uses the mode stored by WhenEnabled; no mode counts as not expired.
bool RematchButtonDisplay::IsRematchExpired() const {
    return gameMode && IsUsedUp(*gameMode);
}

Tamsel::ButtonAnimatable::Status RematchButtonDisplay::GetStatus() {
    return IsRematchExpired() ? Tamsel::ButtonAnimatable::Status::Disabled : Tamsel::ButtonAnimatable::Status::Normal;
}

// The button is shown only while the opponent is present. Otherwise the text names the cause: a
// duel that exists but has lost its link gives linkGone, while a duel still linked, or no duel at
// all, gives opponentGone.
void RematchButtonDisplay::UpdateButton() {
    const auto duel = remoteDuel.lock();
    const bool present = duel && duel->IsOpponentPresent();
    if (rematch)
        rematch->GetNode().SetActive(present);
    if (!present && goneText)
        goneText->SetText(duel && !duel->IsLinked() ? linkGone : opponentGone);
    if (!present && noRematch)
        noRematch->Play();
}

// Who left does not matter here, because UpdateButton asks the duel for its present state.
void RematchButtonDisplay::OnPlayerDisconnected(const RemoteGame<MatchDuelPlayer>::Player& /*player*/) {
    UpdateButton();
}

// Changes the icon only. Accepting goes through the same OnTapRematch as asking, so an answer is
// sent as a request too.
void RematchButtonDisplay::OnRematchRequest() {
    ShowIcon(rematchAccept);
}

// Hides the button although the opponent may still be present, which is why this does not go
// through UpdateButton.
void RematchButtonDisplay::OnRematchRequestDenied() {
    if (rematch)
        rematch->GetNode().SetActive(false);
    if (noRematch)
        noRematch->Play();
}

// Sends at most one request for each time the button is set up. The tap is dropped if the
// rematches are used up, a request is already out, the game-over screen no longer awaits a choice,
// or the opponent has left.
void RematchButtonDisplay::OnTapRematch() {
    // Read anew: the count may have changed since the button came up.
    const auto previous = GameModeManager::Instance()->previousGameMode;
    if (previous && IsUsedUp(*previous))
        return;
    const auto screen = Core::GetComponentInParents<MultiplayerGameOverDisplay>(*this);
    const auto session = MultiplayerManager::Instance();
    if (requested || (screen && !screen->IsAwaitingChoice()) || !session->remoteDuelControl)
        return;
    // The opponent's leave may be known before the button has heard of it.
    if (const auto duel = remoteDuel.lock(); duel && !duel->IsOpponentPresent()) {
        UpdateButton();
        return;
    }
    auto* requests = RematchRequests();
    if (!requests)
        return;
    // Set before the request goes out, so that a tap arriving while it is being handled finds the
    // flag already up.
    requested = true;
    requests->RequestRematch();
    ShowIcon(rematchLoader);
    if (Brumo::NoiseSet::Stream)
        Brumo::NoiseSet::Stream->Resume();
}

// Shows the waiting state without sending a request and without touching `requested`.
void RematchButtonDisplay::SetRematchWaiting() {
    ShowIcon(rematchLoader);
}

// Turns on the given icon and turns off the others, so at most one of the five shows, provided the
// fields name different nodes. An icon that is not assigned matches none of them and leaves all
// five off.
void RematchButtonDisplay::ShowIcon(const Engine::Ref<Engine::Node>& icon) {
    for (const auto& each : {rematchIcon, limitRematch, disabledRematch, rematchLoader, rematchAccept}) {
        if (each)
            each->SetActive(each == icon);
    }
}

// Reads the state back from the nodes, so no separate record has to be kept in step with ShowIcon.
// Null when none of the five is active.
Engine::Node* RematchButtonDisplay::ShownIcon() const {
    for (const auto& each : {rematchIcon, limitRematch, disabledRematch, rematchLoader, rematchAccept}) {
        if (each && each->IsActive())
            return each.Get();
    }
    return nullptr;
}

void RematchRequestDisplay::Describe(Engine::TypeBuilder<RematchRequestDisplay>& type) {
    type.Field("request", &RematchRequestDisplay::request, Redadaz::TranslateField{})
        .Field("requestDenied", &RematchRequestDisplay::requestDenied, Redadaz::TranslateField{})
        .Field("requestText", &RematchRequestDisplay::requestText)
        .Method("OnDisplayRequest", &RematchRequestDisplay::OnDisplayRequest)
        .Method("OnUnDisplayRequest", &RematchRequestDisplay::OnUnDisplayRequest);
}

void RematchRequestDisplay::WhenCreated() {
    popupBook = GetNode().Find<Tamsel::PopupBook>();
}

// The sub-control is looked up the first time a duel is there and then kept. If it is missing,
// nothing is shown and the next enabling tries again.
void RematchRequestDisplay::WhenEnabled() {
    if (!rematchRequestSubControl) {
        const auto session = MultiplayerManager::Instance();
        if (!session || !session->remoteDuel || !session->remoteDuelControl)
            return;
        rematchRequestSubControl = RematchRequests();
    }
    if (!rematchRequestSubControl)
        return;
    // Brings the popup in line with the current state, because a request may have come in before
    // this display was listening.
    if (rematchRequestSubControl->IsAwaitingRematch()) {
        OnDisplayRequest();
    } else {
        OnUnDisplayRequest();
    }
    rematchRequestSubControl->AddRematchRequestListener(this);
}

// The name goes through PlainName because it is combined into a larger phrase, where a "<" typed
// by the opponent could be read as markup. With no opponent known, the phrase is built with an
// empty name.
void RematchRequestDisplay::OnDisplayRequest() {
    const auto session = MultiplayerManager::Instance();
    const RemoteDuel* duel = session ? session->remoteDuel.get() : nullptr;
    const std::string name = duel && duel->Opponent ? DuelPlayerDisplay::PlainName(duel->Opponent->username) : "";
    if (requestText)
        requestText->SetText(Redadaz::Combiner::Combine(request, name));
    if (popupBook)
        popupBook->Popup();
}

void RematchRequestDisplay::OnUnDisplayRequest() {
    if (popupBook)
        popupBook->Hide();
}

// Reuses the text and popup of the request, so a refusal replaces whatever request was displayed
// there.
void RematchRequestDisplay::OnRematchRequestDenied() {
    if (requestText)
        requestText->SetText(requestDenied);
    if (popupBook)
        popupBook->Popup();
}

// False when no popup book was found by WhenCreated.
bool RematchRequestDisplay::IsShowing() const {
    return popupBook && popupBook->IsShowingPopup();
}
