/*
 * Runs the end of a campaign game as a chain of steps, then answers the buttons. ShowResults opens
 * the sequence, and after a short delay the result leads to Victory or Loss. Each branch hides the
 * table, turns to its page, plays its presentation and finally tells the declaration listeners
 * whether the player won. The steps are tied to Sequence(), so they belong to the showing that
 * began them. Taps count only while IsAwaitingChoice holds.
 */
#include "game/match/results/ChallengeGameOverDisplay.h"

#include "economy/boxes/GachaBoxBarDisplay.h"
#include "economy/prizes/ChallengePrizeManager.h"
#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/stars/RankDisplay.h"
#include "economy/tickets/TicketManager.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "foundation/audio/NoiseSet.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "game/match/hud/VictoryTextDisplay.h"
#include "game/match/results/DefeatDisplay.h"
#include "game/match/results/LockButtonDisplay.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/TableTop.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Book.h"

namespace {

constexpr float kResultsDelay = 0.5f;
constexpr std::string_view kVictorExpression = "Victor";

}  // namespace

ULVARO_REGISTER(ChallengeGameOverDisplay);

void ChallengeGameOverDisplay::Describe(Engine::TypeBuilder<ChallengeGameOverDisplay>& type) {
    type.Base<GameOverDisplay>()
        .Field("home", &ChallengeGameOverDisplay::home)
        .Field("characterButtons", &ChallengeGameOverDisplay::characterButtons)
        .Method("OnTapRematch", &ChallengeGameOverDisplay::OnTapRematch)
        .Method("OnTapNext", &ChallengeGameOverDisplay::OnTapNext)
        .Method("OnTapCharacters", &ChallengeGameOverDisplay::OnTapCharacters);
}

void ChallengeGameOverDisplay::OnGameModeStart(GameMode& mode) {
    GameOverDisplay::OnGameModeStart(mode);
    // The rank is read at the start of the game, so that the display holds the earlier best when
    // ShowStars later animates to the new one. The opponent's profile has to be a
    // CharacterProfile, as its level is read directly.
    const auto challenger = mode.board->GetPseudoControlledPlayer()->controller->profile.As<CharacterProfile>();
    victoryRankDisplay->DisplayOldRank(ChallengeManager::Instance()->GetChallengerBestRank(challenger->level));
}

void ChallengeGameOverDisplay::ShowResults(const GameResults& results) {
    // This comes first because the delay below and the later steps are tied to Sequence().
    BeginSequence(results);
    RunAfter(kResultsDelay, Engine::TiedTo(Sequence(), [this] { DecideVictory(); }));
}

void ChallengeGameOverDisplay::DecideVictory() {
    ShowCharacterButtonSiblings();
    if (gameResults.IsWinner(ChallengeManager::Player())) {
        Victory();
    } else {
        Loss();
    }
}

void ChallengeGameOverDisplay::Victory() {
    // The level display is optional, and the search includes inactive nodes because the victory
    // page has not been opened yet.
    if (const auto levelUp = victory->GetNode().FindBelow<NextChallengerLevelUpDisplay>(Engine::Include::Inactive)) {
        levelUp->SetLevel(gameResults.GetOpponentProfile().As<CharacterProfile>()->level);
    }
    if (!shouldHidePlayerAvatar) {
        AvatarManager::Instance()->TransitionToPlayerVictor();
    }
    // The page turns only after the table is hidden, and the stars wait until the page has been
    // reached.
    gameMode->tableTop->Hide().Then(
        Sequence(), [this] { book->GoToPageAndWait(*victory).Then(Sequence(), [this] { ShowStars(); }); });
}

void ChallengeGameOverDisplay::ShowStars() {
    AvatarManager::Instance()->Stage().PlayerSlot().PlayExpression(kVictorExpression);
    victoryRankDisplay->DisplayRankAnimated(static_cast<Rank>(gameResults.winner.rank)).Then(Sequence(), [this] {
        ShowWinnings();
    });
}

void ChallengeGameOverDisplay::ShowWinnings() {
    victoryNoise.Play();
    victoryTextDisplay->ShowVictory(gameResults.winner.rank);
    const auto prizeManager = ChallengeManager::Instance()->GetNode().FindBelow<ChallengePrizeManager>();
    // The prizes are looked up by the id of this game, so only what was claimed for it is shown.
    prizeDisplayManager->MixAndDisplayPrizes({prizeManager->GetClaimedPrizes(gameResults.gameId)});
    // Listeners hear of the victory last, once the text and prizes have been put up.
    TriggerDeclarationCompleteListeners(true);
}

void ChallengeGameOverDisplay::Loss() {
    if (!shouldHidePlayerAvatar) {
        AvatarManager::Instance()->TransitionToOpponentVictor();
    }
    // The music stream pauses before the loss noise starts. OnTapNext and OnTapCharacters call
    // ResumeMusic on the way out.
    Brumo::NoiseSet::Stream->Pause();
    lossNoise.Play();
    gameMode->tableTop->Hide().Then(
        Sequence(), [this] { book->GoToPageAndWait(*loss).Then(Sequence(), [this] { ShowDefeat(); }); });
}

void ChallengeGameOverDisplay::ShowDefeat() {
    AvatarManager::Instance()->Stage().OpponentSlot().PlayExpression(kVictorExpression);
    // The listeners are told only after the defeat display has finished.
    defeatDisplay->DisplayDefeat(gameResults.gameId, ChallengeManager::Instance()->ticketManager)
        .Then(Sequence(), [this] { TriggerDeclarationCompleteListeners(false); });
}

void ChallengeGameOverDisplay::ShowCharacterButtonSiblings() const {
    for (const auto& button : characterButtons) {
        for (const auto& sibling : button->GetNode().Parent()->Children()) {
            // The buttons themselves are skipped, so each keeps whatever active state it had while
            // everything beside it is switched on.
            if (sibling != &button->GetNode()) {
                sibling->SetActive(true);
            }
        }
    }
}

void ChallengeGameOverDisplay::OnTapRematch() {
    // The order matters: a tap at any other time stops at the first test and reserves no ticket.
    // Without a reserved ticket there is no rematch.
    if (IsAwaitingChoice() && ChallengeManager::Instance()->ticketManager->ReserveTicket(GameTag::Challenge)) {
        Rematch();
    }
}

void ChallengeGameOverDisplay::OnTapNext() {
    if (!IsAwaitingChoice()) {
        return;
    }
    // The flag for the next challenger wins over onGoToHome, which in turn replaces GoToHome. The
    // callback is copied before it runs, so it may clear or replace the member without destroying
    // itself.
    if (shouldGoToNextChallenger) {
        GoToNextChallenger();
    } else if (const auto ownWay = onGoToHome) {
        ownWay();
    } else {
        GoToHome();
    }
    ResumeMusic();
}

void ChallengeGameOverDisplay::OnTapCharacters() {
    if (IsAwaitingChoice()) {
        // Calls LeaveForHome directly, so unlike GoToHome it leaves expandOnUnlock untouched.
        LeaveForHome();
        ResumeMusic();
    }
}

void ChallengeGameOverDisplay::GoToNextChallenger() {
    if (const auto next = ChallengerAfterOpponent()) {
        ChallengeManager::Instance()->ChallengeCharacter(*next);
    } else {
        GoToHome();
    }
}

void ChallengeGameOverDisplay::GoToHome() {
    Engine::Log::Info("Go to home called");
    // The level is noted before leaving, so that it is in place by the time the home page is
    // shown. It is skipped when there is no next challenger or when the player's avatar is to stay
    // hidden.
    if (const auto next = ChallengerAfterOpponent(); next && !shouldHidePlayerAvatar) {
        ChallengeManager::Instance()->expandOnUnlock = next->level;
    }
    LeaveForHome();
}

void ChallengeGameOverDisplay::LeaveForHome() {
    // The stage and the home page change only after the dismissal is done. This step is tied to
    // the display itself, not to Sequence() like the steps of the presentation.
    Dismiss().Then(*this, [this] {
        Engine::FindInScene<GachaBoxBarDisplay>(Engine::Include::Inactive)->SkipStarAbsorption();
        AvatarManager::Instance()->TransitionToPlayer();
        home->Show(true);
    });
}

Engine::Ref<CharacterProfile> ChallengeGameOverDisplay::ChallengerAfterOpponent() const {
    const auto opponent = gameResults.GetOpponentProfile().As<CharacterProfile>();
    // After an opponent of level 4 this asks for level 5. Callers test the result, which is empty
    // when no such challenger exists.
    return ChallengeManager::Instance()->GetChallengerAtLevel(opponent->level + 1);
}
