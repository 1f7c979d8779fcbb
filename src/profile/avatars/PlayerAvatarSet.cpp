/*
 * Decides which slots are on view and who is in them, and sets triggers on the state machine that
 * moves them. A transition to an opponent first fills the opponent slot, then records it in
 * `showingPlayerAvatars`, then sets the trigger; the slots and the tap reaction ask the stage
 * about that list. Pages named in two lists switch the whole stage on and off as they begin and
 * end.
 */
#include "profile/avatars/PlayerAvatarSet.h"

#include <algorithm>

#include "engine/animation/StateMachine.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "match/board/Profile.h"
#include "profile/avatars/AvatarDefaults.h"
#include "profile/avatars/PlayerAvatar.h"

namespace {

constexpr std::string_view kOpponentBackdrop = "Opponent Backdrop";
/// How long the two take to walk on, before they size each other up.
constexpr float kVersusDelay = 1;

bool Lists(const std::vector<Engine::Ref<Tamsel::Page>>& pages, const Tamsel::Page& page) {
    return std::ranges::any_of(pages, [&](const auto& each) { return each == &page; });
}

}  // namespace

ULVARO_REGISTER(PlayerAvatarSet);

void PlayerAvatarSet::Describe(Engine::TypeBuilder<PlayerAvatarSet>& type) {
    type.Field("playerAvatar", &PlayerAvatarSet::playerAvatar)
        .Field("opponentAvatar", &PlayerAvatarSet::opponentAvatar)
        .Field("playerHolder", &PlayerAvatarSet::playerHolder)
        .Field("hidingPages", &PlayerAvatarSet::hidingPages)
        .Field("showingPages", &PlayerAvatarSet::showingPages)
        .Method("TransitionToOpponent", &PlayerAvatarSet::TransitionToOpponent,
                Zekko::TestHookAttribute{"Transition to Oppponent"})
        .Method("TransitionToPlayer", &PlayerAvatarSet::TransitionToPlayer,
                Zekko::TestHookAttribute{"Transition to Player"});
}

Engine::Ref<PlayerAvatar> PlayerAvatarSet::ShowingMainPlayerAvatar() const {
    return showingPlayerAvatars.empty() ? nullptr : showingPlayerAvatars.front();
}

Engine::Ref<PlayerAvatar> PlayerAvatarSet::ShowingOnePlayerAvatar() const {
    return showingPlayerAvatars.size() == 1 ? showingPlayerAvatars.front() : nullptr;
}

void PlayerAvatarSet::TransitionToOpponent(Profile& profile) {
    if (ShowsOnly(profile)) {
        return;
    }
    // The outgoing opponent moves to the player slot, or `SetAvatar` would destroy its rig. With
    // player P and opponent A on stage, a call for B swaps the two, then `SetAvatar` finds P in
    // the opponent slot, parks it in the holder and builds B. `AvatarManager::TransitionToPlayer`
    // later drops A and brings P back.
    if (ShowsAnotherOpponentThan(profile)) {
        SwitchAvatars(*opponentAvatar, *playerAvatar);
    }
    opponentAvatar->SetAvatar(profile);
    showingPlayerAvatars = {opponentAvatar};
    Animator().SetBool(kOpponentBackdrop, true);
    Animator().SetTrigger("Opponent Avatar");
}

void PlayerAvatarSet::TransitionToOpponentVersus(Profile& profile) {
    if (ShowsOnly(profile)) {
        return;
    }
    // Swaps without the "Switch" trigger that `SwitchAvatars` would set, leaving the change to
    // "Versus View".
    if (ShowsAnotherOpponentThan(profile)) {
        opponentAvatar->SwitchAvatarViewWith(*playerAvatar);
    }
    opponentAvatar->SetAvatar(profile);
    showingPlayerAvatars = {opponentAvatar};
    Animator().SetTrigger("Versus View");
    // Runs a second later on whatever the slots hold by then; an empty or hidden one ignores its
    // expression.
    RunAfter(kVersusDelay, [this] {
        playerAvatar->PlayExpression("Versus Player");
        opponentAvatar->PlayExpression("Versus Opponent");
        Animator().SetBool(kOpponentBackdrop, true);
    });
}

void PlayerAvatarSet::TransitionToPlayer() {
    showingPlayerAvatars = {playerAvatar};
    Animator().SetBool(kOpponentBackdrop, false);
    Animator().SetTrigger("Player Avatar");
}

void PlayerAvatarSet::TransitionToPlayerVictor() {
    showingPlayerAvatars = {playerAvatar, opponentAvatar};
    Animator().SetTrigger("Player Victor");
}

void PlayerAvatarSet::TransitionToOpponentVictor() {
    showingPlayerAvatars = {opponentAvatar, playerAvatar};
    Animator().SetTrigger("Opponent Victor");
}

void PlayerAvatarSet::SwitchAvatars(PlayerAvatar& avatar1, PlayerAvatar& avatar2) {
    avatar1.SwitchAvatarViewWith(avatar2);
    Animator().SetTrigger("Switch");
}

void PlayerAvatarSet::OnPageBeginStart(Tamsel::Page& page) {
    if (Lists(showingPages, page)) {
        GetNode().SetActive(true);
    }
}

// Switched off when the page has finished coming in, and on again in `OnPageEndStart` as it begins
// to leave, so the stage is there during both movements.
void PlayerAvatarSet::OnPageBeginFinish(Tamsel::Page& page) {
    if (Lists(hidingPages, page)) {
        GetNode().SetActive(false);
    }
}

void PlayerAvatarSet::OnPageEndStart(Tamsel::Page& page) {
    if (Lists(hidingPages, page)) {
        GetNode().SetActive(true);
    }
}

void PlayerAvatarSet::WhenStarted() {
    for (const auto& pages : {hidingPages, showingPages}) {
        for (const auto& page : pages) {
            page->AddPageBeginListener(this);
            page->AddPageEndListener(this);
        }
    }
    // A transition may have filled the slot before the start, and is not overridden.
    if (!playerAvatar->HasAvatar()) {
        playerAvatar->SetAvatar(AvatarDefaults::Find().LocalProfile());
    }
    // The page that the game opens on never begins.
    if (std::ranges::any_of(hidingPages, &Tamsel::Page::IsShowing)) {
        GetNode().SetActive(false);
    }
}

bool PlayerAvatarSet::ShowsOnly(const Profile& opponent) const {
    return opponentAvatar->IsShowingOnly() && opponentAvatar->HasAvatarLook(opponent);
}

// Compares the profile alone: a reused profile with a new look id is no other opponent, so nothing
// is swapped and `SetAvatar` rebuilds the rig in its slot.
bool PlayerAvatarSet::ShowsAnotherOpponentThan(const Profile& opponent) const {
    return opponentAvatar->IsShowing() && opponentAvatar->HasAvatar() && !opponentAvatar->HasAvatar(opponent);
}

Engine::StateMachine& PlayerAvatarSet::Animator() const {
    return *GetNode().Find<Engine::StateMachine>();
}
