/*
 * Takes the player from a tap in the online menu to the start of a duel. The tap picks a challenge
 * popup by level, the popup calls back into the menu's LookForMatch, and a connected opponent
 * brings up a page with two player cards before a timer calls BeginGame. The loader, the
 * pagination display and the locker are not told by the menu: they listen to the matchmaking
 * manager, whose IsFindingMatch is the state they share with it. Those listeners are added in
 * WhenStarted, so the session should exist by then.
 */
#include "online/multiplayer/OnlineMenuDisplay.h"

#include <algorithm>
#include <string_view>

#include "economy/ranks/DuelRankDisplays.h"
#include "economy/tickets/TicketManager.h"
#include "engine/animation/Clip.h"
#include "engine/base/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/RandomChoice.h"
#include "foundation/core/Timer.h"
#include "game/campaign/ChallengeManager.h"
#include "game/match/hud/powerups/DuelPlayerPowerupsDisplay.h"
#include "match/board/Powerup.h"
#include "online/multiplayer/ConnectionManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/MultiplayerOpponentProfile.h"
#include "profile/avatars/Costume.h"
#include "profile/inventory/LoadoutSlotDisplay.h"
#include "profile/lum/AvatarControl.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/AnimatedDisplayer.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"
#include "ui/shell/UIManager.h"
#include "ui/widgets/TransientCounterDisplay.h"

ULVARO_REGISTER(DuelPlayerDisplay);
ULVARO_REGISTER(OnlineMenuDisplay);
ULVARO_REGISTER(OnlineChallengeDisplay);
ULVARO_REGISTER(OnlineLoaderDisplay);
ULVARO_REGISTER(PaginationMatchmakingDisplay);
ULVARO_REGISTER(MatchFindingLockerDisplay);

namespace {

// Null without a session, so callers test the result before they use it.
Engine::Ref<MatchmakingManager> Matchmaking() {
    const auto session = MultiplayerManager::Instance();
    return session ? session->matchmakingManager : nullptr;
}

}  // namespace

void DuelPlayerDisplay::Describe(Engine::TypeBuilder<DuelPlayerDisplay>& type) {
    type.Field("usernameText", &DuelPlayerDisplay::usernameText).Field("avatarRig", &DuelPlayerDisplay::avatarRig);
}

// Counts the starts of UTF-8 letters, not bytes. For 25 plain letters the twenty-first start finds
// `letters` at 20, and the 20 bytes before it are returned. A two-byte letter counts once, so the
// result can be longer than 20 bytes, while a combining mark has a start of its own and counts as
// a letter.
std::string DuelPlayerDisplay::ClipName(const std::string& name) {
    std::size_t letters = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        // A letter begins at every byte that does not continue one.
        if ((static_cast<unsigned char>(name[at]) & 0xC0U) != 0x80U && letters++ == kNameLimit)
            return name.substr(0, at);
    }
    // Reached when the name has 20 letters or fewer, the empty name included, and then it comes
    // back unchanged.
    return name;
}

// Going byte by byte is sound in UTF-8, because no byte of a longer letter equals "<". The
// look-alike is also a single letter, so the result stays within the limit even as it grows in
// bytes: "a<b" goes from 3 bytes to 5.
std::string DuelPlayerDisplay::PlainName(const std::string& name) {
    constexpr std::string_view kLookAlike = "\u2039";
    std::string plain;
    for (const char letter : ClipName(name)) {
        if (letter == '<') {
            plain += kLookAlike;
        } else {
            plain += letter;
        }
    }
    return plain;
}

// May be called while the card is hidden. Name, rank and powerups are handed over right away, but
// the look is also kept in `look`, so that WhenEnabled can dress the rig later if DressAvatar has
// to pass now.
void DuelPlayerDisplay::SetPlayer(const DuelPlayer& duelPlayer) {
    if (usernameText)
        usernameText->SetText(ClipName(duelPlayer.username));
    // Inactive children are searched too, since the card may be filled before it is shown. A
    // display that was found is kept; a search that found nothing is repeated on the next call.
    if (!rankDisplay)
        rankDisplay = GetNode().FindBelow<DuelRankDisplay>(Engine::Include::Inactive);
    // A peer's record may say anything; the card shows no rank below nothing.
    if (rankDisplay)
        rankDisplay->Display(std::max(duelPlayer.Rank(), 0));
    if (!powerupsDisplay)
        powerupsDisplay = GetNode().FindBelow<DuelPlayerPowerupsDisplay>(Engine::Include::Inactive);
    if (powerupsDisplay)
        powerupsDisplay->ShowPowerups(SceneObjectEncoder::Deconvert<Powerup>(duelPlayer.powerups));
    // The local player's card wears what the player wears now, which the identity may not have caught up with yet.
    const auto self = DuelPlayer::Self();
    // The local player is recognised by the address of the record, not by its contents. A copy of
    // the player's own record would be dressed from what the record says, like an opponent's.
    look = std::make_shared<Look>(self.get() == &duelPlayer ? CharacterManager::Player().GetMergedLook()
                                                            : MultiplayerOpponentProfile::LookOf(duelPlayer));
    DressAvatar();
}

// Catches up on a look that was set while the rig was out of the scene; before the first SetPlayer
// there is no look and nothing happens.
void DuelPlayerDisplay::WhenEnabled() {
    DressAvatar();
}

void DuelPlayerDisplay::DressAvatar() {
    // An inactive rig is left alone, and the stored look waits for the next WhenEnabled.
    if (!avatarRig || !look || !avatarRig->GetNode().IsActiveInScene())
        return;
    // The other parts are placed on the body.
    const std::vector<std::string> firstSpaces{"Body"};
    Dress(*avatarRig, *look, firstSpaces);
}

void OnlineMenuDisplay::Describe(Engine::TypeBuilder<OnlineMenuDisplay>& type) {
    type.Field("onlineMenu", &OnlineMenuDisplay::onlineMenu)
        .Field("lookingForMatch", &OnlineMenuDisplay::lookingForMatch)
        .Field("matchFound", &OnlineMenuDisplay::matchFound)
        .Field("matchNotFound", &OnlineMenuDisplay::matchNotFound)
        .Field("playerDisplay", &OnlineMenuDisplay::playerDisplay)
        .Field("opponentDisplay", &OnlineMenuDisplay::opponentDisplay)
        .Field("matchFoundAnimation", &OnlineMenuDisplay::matchFoundAnimation)
        .Method("OnTapMatch", &OnlineMenuDisplay::OnTapMatch)
        .Method("OnTapMatch2", &OnlineMenuDisplay::OnTapMatch2)
        .Method("OnTapRetry", &OnlineMenuDisplay::OnTapRetry)
        .Method("OnTapCancel", &OnlineMenuDisplay::OnTapCancel)
        .Method("OnTapFriends", &OnlineMenuDisplay::OnTapFriends)
        .Method("LookForMatch", &OnlineMenuDisplay::LookForMatch);
}

// This listener is how the menu learns that a game connected or failed, so the session and its
// duel control must exist by the time the menu starts.
void OnlineMenuDisplay::WhenStarted() {
    if (const auto session = MultiplayerManager::Instance(); session && session->remoteDuelControl)
        session->remoteDuelControl->AddGameConnectListener(this);
}

// Starts no search itself. It shows the first popup whose condition holds the player's level, and
// that popup's OnTapPlay goes on to LookForMatch. Without a connection, or with no matching popup,
// the tap does nothing.
void OnlineMenuDisplay::OnTapMatch() {
    const auto connection = ConnectionManager::Instance();
    if (!connection || !connection->Connected())
        return;
    const int level = ChallengeManager::Instance()->CurrentChallengerLevel();
    for (const auto& popup : UIManager::Instance()->FindPopups<OnlineChallengeDisplay>()) {
        // The upper bound is exclusive, so neighbouring ranges can share a number: with one popup
        // from 0 below 10 and another from 10 with `below` 0, level 9 gets the first and level 10
        // the second. Where ranges overlap, the order of FindPopups decides.
        if (popup->levelCondition.Holds(level)) {
            popup->Display();
            return;
        }
    }
}

// Shared by the retry tap, the second match tap and the challenge popup. The tests run left to
// right, so a running search is neither started again nor charged another reservation, and the
// page changes only if the reservation and search call reports success.
void OnlineMenuDisplay::LookForMatch() {
    const auto matchmaking = Matchmaking();
    if (matchmaking && !matchmaking->IsFindingMatch() && matchmaking->ReserveTicketAndFindMatch())
        lookingForMatch->GoTo();
}

// Does nothing once the search has ended, so a late tap cannot pull the player away from the page
// that followed it.
void OnlineMenuDisplay::OnTapCancel() {
    if (const auto matchmaking = Matchmaking(); matchmaking && matchmaking->IsFindingMatch()) {
        matchmaking->CancelFind();
        onlineMenu->GoTo(true);
    }
}

// Fills both cards before the page is shown, then leaves the start of the duel to a timer as long
// as the animation. A missing card or record is skipped and does not hold up the duel.
void OnlineMenuDisplay::OnGameConnected(const std::shared_ptr<MatchDuelPlayer>& opponent) {
    const auto session = MultiplayerManager::Instance();
    if (session->ticketManager)
        session->ticketManager->ReserveTicket(GameTag::Multiplayer);
    if (const auto self = DuelPlayer::Self(); self && playerDisplay)
        playerDisplay->SetPlayer(*self);
    if (opponent && opponentDisplay)
        opponentDisplay->SetPlayer(*opponent);
    matchFound->NewShow(true);
    if (matchFoundAnimation)
        Tamsel::Animatable::On(matchFound->GetNode()).Play(matchFoundAnimation);
    // Without an animation the wait is 0, so the versus page adds no delay of its own.
    const float wait = matchFoundAnimation ? matchFoundAnimation->Length() : 0;
    // A timer, not a routine: the duel begins even when the menu is not on screen.
    Core::Timer::Run(Engine::TiedTo(*this,
                                    [] {
                                        // The control is fetched when the timer fires, not
                                        // captured beforehand, because it may have gone during the
                                        // wait; then no game is begun.
                                        if (const auto control = MultiplayerManager::Instance()->remoteDuelControl)
                                            control->BeginGame();
                                    }),
                     wait);
}

// The failure can arrive while the menu is out of the scene, so the page is then set through Set
// and not through GoTo.
void OnlineMenuDisplay::OnGameConnectFailed() {
    if (GetNode().IsActiveInScene()) {
        matchNotFound->GoTo();
    } else {
        matchNotFound->Set();
    }
}

void OnlineChallengeDisplay::LevelCondition::Describe(Engine::TypeBuilder<LevelCondition>& type) {
    type.Field("atLeast", &LevelCondition::atLeast).Field("below", &LevelCondition::below);
}

void OnlineChallengeDisplay::Describe(Engine::TypeBuilder<OnlineChallengeDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("playerLoadoutDisplay", &OnlineChallengeDisplay::playerLoadoutDisplay)
        .Field("levelCondition", &OnlineChallengeDisplay::levelCondition)
        .Method("OnTapPlay", &OnlineChallengeDisplay::OnTapPlay)
        .Method("OnTapClose", &OnlineChallengeDisplay::OnTapClose);
}

void OnlineChallengeDisplay::OnDisplay() {
    if (playerLoadoutDisplay)
        playerLoadoutDisplay->DisplayLoadout(CharacterManager::Player().GetLoadout());
}

// The search belongs to the menu, so the popup only passes the tap on. It closes in either case,
// even when LookForMatch declines to start.
void OnlineChallengeDisplay::OnTapPlay() {
    if (const auto menu = UIManager::Instance()->FindScreen<OnlineMenuDisplay>())
        menu->LookForMatch();
    Close();
}

void OnlineLoaderDisplay::Describe(Engine::TypeBuilder<OnlineLoaderDisplay>& type) {
    type.Field("showSilhouettes", &OnlineLoaderDisplay::showSilhouettes)
        .Field("silhouettes", &OnlineLoaderDisplay::silhouettes)
        .Field("clip", &OnlineLoaderDisplay::clip)
        .Field("leftSilhouette", &OnlineLoaderDisplay::leftSilhouette)
        .Field("leftSilhouetteAnimatable", &OnlineLoaderDisplay::leftSilhouetteAnimatable)
        .Field("rightSilhouette", &OnlineLoaderDisplay::rightSilhouette)
        .Field("rightSilhouetteAnimatable", &OnlineLoaderDisplay::rightSilhouetteAnimatable)
        .Field("counterDisplay", &OnlineLoaderDisplay::counterDisplay);
}

// Listens first and then asks for the current state, because a search may already have been
// running before this loader started.
void OnlineLoaderDisplay::WhenStarted() {
    if (const auto matchmaking = Matchmaking()) {
        matchmaking->AddFindingMatchUpdatedListener(this);
        if (matchmaking->IsFindingMatch() && counterDisplay)
            counterDisplay->StartCounter();
    }
}

// Acts on the start of a search only; an update with false leaves the counter as it is.
void OnlineLoaderDisplay::OnFindingMatchUpdated(bool isFindingMatch) {
    if (isFindingMatch && counterDisplay)
        counterDisplay->StartCounter();
}

// Starts two loops half a clip apart, one for each side. With a clip of 2 seconds the left side
// begins at 0, 2 and 4 and the right side at 1, 3 and 5.
void OnlineLoaderDisplay::WhenEnabled() {
    if (!showSilhouettes || !clip)
        return;
    // Both pictures begin transparent, otherwise the right one would be visible during the half
    // clip before its first step.
    for (const auto& image : {leftSilhouette, rightSilhouette}) {
        if (image)
            image->color.a = 0;
    }
    Step(true);
    RunAfter(clip->Length() / 2, Engine::TiedTo(*this, [this] { Step(false); }));
}

// One turn of one side: choose a picture, play the clip, and call itself again when the clip ends.
// An early return schedules nothing, so it ends that side's loop until WhenEnabled starts it
// again.
void OnlineLoaderDisplay::Step(bool left) {
    if (!GetNode().IsActiveInScene())
        return;
    const auto& image = left ? leftSilhouette : rightSilhouette;
    const auto& animatable = left ? leftSilhouetteAnimatable : rightSilhouetteAnimatable;
    if (!image || !animatable)
        return;
    // The history is shared by both sides, so a side also avoids the picture the other one has
    // just shown. With pictures A, B and C, after A and then B only C is left. With two pictures
    // or fewer the filter can leave nothing, and the whole list is used again, repeats included.
    std::vector<Engine::Ref<Engine::Sprite>> candidates = silhouettes;
    std::erase_if(candidates,
                  [&](const auto& sprite) { return std::ranges::find(lSilhouettes, sprite) != lSilhouettes.end(); });
    if (candidates.empty())
        candidates = silhouettes;
    if (candidates.empty())
        return;
    const auto picture = Core::ChooseOne(candidates);
    // The older entry must be moved before the newest is overwritten, or both places would hold
    // the same picture and only one would be kept out.
    lSilhouettes[1] = lSilhouettes[0];
    lSilhouettes[0] = picture;
    image->sprite = picture;
    animatable->Play(clip).Then(*this, [this, left] { Step(left); });
}

void PaginationMatchmakingDisplay::Describe(Engine::TypeBuilder<PaginationMatchmakingDisplay>& type) {
    type.Field("animatedDisplayers", &PaginationMatchmakingDisplay::animatedDisplayers);
}

void PaginationMatchmakingDisplay::WhenCreated() {
    counterDisplay = GetNode().FindBelow<TransientCounterDisplay>(Engine::Include::Inactive);
}

void PaginationMatchmakingDisplay::WhenStarted() {
    if (const auto matchmaking = Matchmaking())
        matchmaking->AddFindingMatchUpdatedListener(this);
}

// The counter and the displayers are independent: a missing counter does not stop the displayers,
// and empty entries in the list are skipped.
void PaginationMatchmakingDisplay::OnFindingMatchUpdated(bool isFindingMatch) {
    if (counterDisplay) {
        if (isFindingMatch) {
            counterDisplay->StartCounter();
        } else {
            counterDisplay->StopCounter();
        }
    }
    for (const auto& displayer : animatedDisplayers) {
        if (!displayer)
            continue;
        if (isFindingMatch) {
            displayer->Show();
        } else {
            displayer->Hide();
        }
    }
}

void MatchFindingLockerDisplay::Describe(Engine::TypeBuilder<MatchFindingLockerDisplay>& type) {
    type.Base<LockerDisplay>();
}

// The updates matter here as a signal only: the handler ignores their value and calls
// UpdateDisplay, while OnShouldLock reads the state itself.
void MatchFindingLockerDisplay::WhenStarted() {
    if (const auto matchmaking = Matchmaking())
        matchmaking->AddFindingMatchUpdatedListener(this);
}

// Asks the manager each time and keeps no copy of the state. Without a session there is no search,
// so the answer is unlocked.
bool MatchFindingLockerDisplay::OnShouldLock() {
    const auto matchmaking = Matchmaking();
    return matchmaking && matchmaking->IsFindingMatch();
}
