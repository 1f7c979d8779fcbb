/*
 * Plays the end of an online duel as a chain of waits: the table hides, the page of the result
 * opens, its words, ranks and prizes show in turn, and last the listeners for the completed
 * declaration are triggered. ShowResults starts the chain, and DecideVictory picks the branch for
 * no contest, victory or loss. Ranked games add a visit to a rank page and back before the chain
 * ends. The winner's rank on the loss page runs beside the chain, because it comes from the other
 * device in its own time.
 */
#include "online/multiplayer/MultiplayerGameOverDisplay.h"

#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/ranks/DuelRankManager.h"
#include "economy/ranks/DuelRankPrizeManager.h"
#include "economy/ranks/RankChangeDisplay.h"
#include "economy/stars/RankDisplay.h"
#include "engine/base/Log.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/audio/NoiseSet.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "game/match/hud/VictoryTextDisplay.h"
#include "game/match/results/DefeatDisplay.h"
#include "match/board/TableTop.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/DuelPrizeManager.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/OnlineMenuDisplay.h"
#include "online/multiplayer/RemoteDuel.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"

namespace {

// Seconds between the call of ShowResults and the choice of the branch.
constexpr float kResultsDelay = 0.5f;
// Played by the winner's avatar, in the player's slot after a victory and in the opponent's after
// a loss.
constexpr std::string_view kVictorExpression = "Victor";
// Seconds that the rank page stays open with its prizes before the victory page comes back.
constexpr float kRankUpPrizeWait = 1;
/// How long the prizes of a ranked win stay in view before its rank change, in seconds.
constexpr float kDuelPrizeWait = 1.5f;

}  // namespace

ULVARO_REGISTER(MultiplayerGameOverDisplay);

void MultiplayerGameOverDisplay::Describe(Engine::TypeBuilder<MultiplayerGameOverDisplay>& type) {
    type.Base<GameOverDisplay>()
        .Field("online", &MultiplayerGameOverDisplay::online)
        .Field("rankReward", &MultiplayerGameOverDisplay::rankReward)
        .Field("rankConsequence", &MultiplayerGameOverDisplay::rankConsequence)
        .Field("gameVictory", &MultiplayerGameOverDisplay::gameVictory)
        .Field("gameLoss", &MultiplayerGameOverDisplay::gameLoss)
        .Field("noContest", &MultiplayerGameOverDisplay::noContest)
        .Field("rankUpPrizeShow", &MultiplayerGameOverDisplay::rankUpPrizeShow)
        .Field("victorNameTexts", &MultiplayerGameOverDisplay::victorNameTexts)
        .Field("lossRankChange", &MultiplayerGameOverDisplay::lossRankChange)
        .Field("rankChangeNote", &MultiplayerGameOverDisplay::rankChangeNote, Redadaz::TranslateField{})
        .Field("rankKeptNote", &MultiplayerGameOverDisplay::rankKeptNote, Redadaz::TranslateField{})
        .Method("OnTapLeave", &MultiplayerGameOverDisplay::OnTapLeave);
}

// Each manager is sought below its own page, since a wider search could return the other page's.
// Inactive nodes are included because a page that is not open may be inactive. Either manager may
// stay unset, so its users check for it.
void MultiplayerGameOverDisplay::WhenLoaded() {
    GameOverDisplay::WhenLoaded();
    constexpr auto kHiddenToo = Engine::Include::Inactive;
    if (gameVictory)
        prizeDisplayManager = gameVictory->GetNode().FindBelow<PrizeDisplayManager>(kHiddenToo);
    if (rankReward)
        rankUpPrizeDisplayManager = rankReward->GetNode().FindBelow<PrizeDisplayManager>(kHiddenToo);
}

void MultiplayerGameOverDisplay::OnGameModeStart(GameMode& mode) {
    GameOverDisplay::OnGameModeStart(mode);
    // A rank still awaited belongs to the game before.
    StopAwaitingWinnersRank();
    if (victoryTextDisplay)
        victoryTextDisplay->Clear();
    if (prizeDisplayManager)
        prizeDisplayManager->Clear();
    // The victory page keeps its stars while the rank change shows, so a new game clears them.
    for (const auto& stars : GetNode().FindAllBelow<RankDisplay>(Engine::Include::Inactive))
        stars->Clear();
}

void MultiplayerGameOverDisplay::ShowResults(const GameResults& results) {
    BeginSequence(results);
    // DecideVictory takes no argument and reads gameResults, so the results have to be handed to
    // BeginSequence before this delay starts.
    RunAfter(kResultsDelay, Engine::TiedTo(Sequence(), [this] { DecideVictory(); }));
}

void MultiplayerGameOverDisplay::DecideVictory() {
    // Asked first, because a duel without a winner would otherwise be told as a loss. Where the
    // noContest page is not set, the test for the winner decides after all.
    if (gameResults.isNoContest && noContest) {
        NoContest();
    } else if (gameResults.IsWinner(CharacterManager::Player())) {
        Victory();
    } else {
        Loss();
    }
}

// An empty name is written too, so that the victor of the duel before does not stay on the page.
void MultiplayerGameOverDisplay::ShowVictorName(const std::string& name) const {
    for (const auto& text : victorNameTexts) {
        if (text)
            text->SetText(DuelPlayerDisplay::ClipName(name));
    }
}

// Each step starts when the one before it calls back: table, page, stars, words, duel prizes, rank
// change. A step that has nothing to show must therefore still return a callback that completes,
// or the listeners at the end would not be told.
void MultiplayerGameOverDisplay::Victory() {
    const auto self = DuelPlayer::Self();
    ShowVictorName(self ? self->username : std::string());
    AvatarManager::Instance()->TransitionToPlayerVictor();
    gameMode->tableTop->Hide().Then(Sequence(), [this] {
        book->GoToPageAndWait(*victory).Then(Sequence(), [this] {
            AvatarManager::Instance()->Stage().PlayerSlot().PlayExpression(kVictorExpression);
            Engine::Log::Info("Average is " + std::to_string(gameResults.winner.rank));
            victoryRankDisplay->DisplayRankAnimated(static_cast<Rank>(gameResults.winner.rank))
                .Then(Sequence(), [this] {
                    victoryNoise.Play();
                    victoryTextDisplay->ShowVictory(gameResults.winner.rank);
                    ShowDuelPrizes().Then(Sequence(), [this] {
                        // ShowRankChange asks for the victory page again before it calls back, so
                        // the declaration completes with the player sent there and not left on the
                        // rank page.
                        ShowRankChange(true).Then(Sequence(), [this] { TriggerDeclarationCompleteListeners(true); });
                    });
                });
        });
    });
}

void MultiplayerGameOverDisplay::Loss() {
    // The winner's point rank comes from the other device, and a bot sends none.
    if (lossRankDisplay)
        lossRankDisplay->GetNode().SetActive(false);
    // Hidden until ShowLossRankChange writes it anew, or the words of an earlier ranked loss would
    // show.
    if (lossRankChange)
        lossRankChange->GetNode().SetActive(false);
    // Has to follow the hiding of lossRankDisplay above: a rank that has already come is shown at
    // once, and hiding the display afterwards would lose it.
    AwaitWinnersRank();
    const auto session = MultiplayerManager::Instance();
    const RemoteDuel* remoteDuel = session->remoteDuel.get();
    ShowVictorName(remoteDuel && remoteDuel->Opponent ? remoteDuel->Opponent->username : std::string());
    AvatarManager::Instance()->TransitionToOpponentVictor();
    // The stream is still paused when this chain ends; OnTapLeave calls ResumeMusic.
    Brumo::NoiseSet::Stream->Pause();
    lossNoise.Play();
    gameMode->tableTop->Hide().Then(Sequence(), [this] {
        book->GoToPageAndWait(*loss).Then(Sequence(), [this] {
            AvatarManager::Instance()->Stage().OpponentSlot().PlayExpression(kVictorExpression);
            defeatDisplay->DisplayDefeat(gameResults.gameId, MultiplayerManager::Instance()->ticketManager)
                .Then(Sequence(), [this] {
                    ShowRankChange(false).Then(Sequence(), [this] { TriggerDeclarationCompleteListeners(false); });
                });
        });
    });
}

// DecideVictory has checked that the page is set. No prizes or rank change follow, and the
// listeners are told false, as after a loss.
void MultiplayerGameOverDisplay::NoContest() {
    AvatarManager::Instance()->TransitionToPlayer();
    gameMode->tableTop->Hide().Then(Sequence(), [this] {
        book->GoToPageAndWait(*noContest).Then(Sequence(), [this] { TriggerDeclarationCompleteListeners(false); });
    });
}

// Null where there is no session or no remote duel control, so callers check the result before
// they use it.
RemoteGameOverResultControl* MultiplayerGameOverDisplay::ResultControl() {
    const auto session = MultiplayerManager::Instance();
    return session && session->remoteDuelControl
               ? session->remoteDuelControl->GetSubControl<RemoteGameOverResultControl>()
               : nullptr;
}

// The rank can come before the loss is shown or after it. One that is already there is shown at
// once; otherwise this listens, and awaitingWinnersRank records that a listener has to be removed
// later.
void MultiplayerGameOverDisplay::AwaitWinnersRank() {
    RemoteGameOverResultControl* results = ResultControl();
    if (!results)
        return;
    if (results->receivedRank) {
        ShowWinnersRank(*results->receivedRank);
        return;
    }
    results->AddOpponentGameOverResultReceivedListener(this);
    awaitingWinnersRank = true;
}

void MultiplayerGameOverDisplay::StopAwaitingWinnersRank() {
    // Reads and clears the flag in one step, so that a second call returns here and the listener
    // is removed once for each time it was added.
    if (!std::exchange(awaitingWinnersRank, false))
        return;
    if (RemoteGameOverResultControl* results = ResultControl())
        results->RemoveOpponentGameOverResultReceivedListener(this);
}

void MultiplayerGameOverDisplay::OnOpponentGameOverResultReceived(int rank) {
    // Stops listening first, so that one rank is taken for each loss; the next loss listens again.
    StopAwaitingWinnersRank();
    ShowWinnersRank(rank);
}

void MultiplayerGameOverDisplay::ShowWinnersRank(int rank) const {
    if (!lossRankDisplay)
        return;
    lossRankDisplay->GetNode().SetActive(true);
    lossRankDisplay->DisplayRank(static_cast<Rank>(rank));
}

void MultiplayerGameOverDisplay::OnTapLeave() {
    // Taps made while the results still play are ignored, so that the match is not left in the
    // middle of the chain.
    if (!IsAwaitingChoice())
        return;
    MultiplayerManager::Instance()->LeaveMatch();
    ResumeMusic();
    // Tied to the display itself and not to Sequence(), so that the way back to the online page
    // does not depend on the sequence that played the results.
    Dismiss().Then(*this, [this] {
        AvatarManager::Instance()->TransitionToPlayer();
        if (online)
            online->Show(true);
    });
}

Tamsel::Callback MultiplayerGameOverDisplay::ShowRankChange(bool win) {
    const auto& page = win ? rankReward : rankConsequence;
    // All of this has to hold before the rank page opens, because ShowRankChangePage uses the rank
    // manager and the display without checking them. Otherwise the caller's chain goes straight
    // on.
    if (!gameMode || !gameMode->HasGameTag(GameTag::Ranked) || !page || !DuelRankManager::Find() ||
        !page->GetNode().FindBelow<RankChangeDisplay>(Engine::Include::Inactive))
        return Tamsel::Callback::Instant;
    Tamsel::Callback done;
    // The captured copies of done and the returned one stand for the same completion: calling a
    // copy lets the caller's next step run.
    ShowRankChangePage(*page).Then(Sequence(), [this, win, done] {
        if (!win) {
            ShowLossRankChange();
            if (gameLoss)
                gameLoss->GoTo();
            done.Call();
            return;
        }
        ShowRankUpPrizes().Then(Sequence(), [this, done] {
            if (gameVictory)
                gameVictory->GoTo();
            done.Call();
        });
    });
    return done;
}

void MultiplayerGameOverDisplay::ShowLossRankChange() const {
    const auto ranks = DuelRankManager::Find();
    // Without rankChangeNote nothing is written, even where the rank was kept and rankKeptNote has
    // words.
    if (!lossRankChange || !ranks || rankChangeNote.empty())
        return;
    const int change = ranks->rankChange;
    // A change of 5 is written as "+5" and one of -12 as "-12", whose sign to_string already
    // gives. A change of 0 takes rankKeptNote, or "0" within rankChangeNote where that is empty.
    lossRankChange->SetText(
        change == 0 && !rankKeptNote.empty()
            ? rankKeptNote
            : Redadaz::Combiner::Combine(rankChangeNote, (change > 0 ? "+" : "") + std::to_string(change)));
    lossRankChange->GetNode().SetActive(true);
}

Tamsel::Callback MultiplayerGameOverDisplay::ShowRankChangePage(Tamsel::Page& page) {
    const auto ranks = DuelRankManager::Find();
    const auto display = page.GetNode().FindBelow<RankChangeDisplay>(Engine::Include::Inactive);
    // The rank before the change is set while the page is still closed, so that the page opens on
    // it. With a held rank of 100 and a change of -8 it opens at 100, and ChangeRank then gets 100
    // and -8.
    display->Display(ranks->heldRank);
    Tamsel::Callback done;
    book->GoToPageAndWait(page).Then(Sequence(), [this, display, ranks, done] {
        display->ChangeRank(ranks->heldRank, ranks->rankChange).Then(Sequence(), [done] { done.Call(); });
    });
    return done;
}

// Where nothing was won or no manager was found, the callback is complete at once and the chain
// goes on without a pause.
Tamsel::Callback MultiplayerGameOverDisplay::ShowDuelPrizes() {
    const Prize::List won = DuelPrizes();
    if (!prizeDisplayManager || won.empty())
        return Tamsel::Callback::Instant;
    // Revealed one by one, and left in view for a moment before a ranked game moves on to its rank change.
    Tamsel::Callback done;
    prizeDisplayManager->DisplayPrizes(won).Then(Sequence(), [this, done] {
        // The wait only matters where another page follows; an unranked game stays on the victory
        // page.
        if (!gameMode || !gameMode->HasGameTag(GameTag::Ranked)) {
            done.Call();
            return;
        }
        RunAfter(kDuelPrizeWait, Engine::TiedTo(Sequence(), [done] { done.Call(); }));
    });
    return done;
}

// Looked up by the id of this game at each call, so ShowDuelPrizes and ShowRankUpPrizes ask for
// the same duel's prizes. The list is empty where the scene has no manager.
Prize::List MultiplayerGameOverDisplay::DuelPrizes() const {
    const auto prizes = Engine::FindInScene<DuelPrizeManager>(Engine::Include::Inactive);
    return prizes ? prizes->GetClaimedPrizes(gameResults.gameId) : Prize::List{};
}

Tamsel::Callback MultiplayerGameOverDisplay::ShowRankUpPrizes() {
    const auto prizes = Engine::FindInScene<DuelRankPrizeManager>(Engine::Include::Inactive);
    const Prize::List rankUp = prizes ? prizes->GetClaimedPrizes(gameResults.gameId) : Prize::List{};
    if (rankUp.empty())
        return Tamsel::Callback::Instant;
    Tamsel::Callback done;
    // Runs after the animation or at once, so it holds its own copies of the prizes and of done,
    // which outlast this call.
    const auto show = [this, rankUp, done] {
        // The victory page gets the duel's prizes and the rank-up prizes together while the rank
        // page is still open, so that both are there when the player is sent back.
        if (prizeDisplayManager)
            prizeDisplayManager->MixAndDisplayPrizes({DuelPrizes(), rankUp});
        if (rankUpPrizeDisplayManager)
            rankUpPrizeDisplayManager->DisplayPrizes(rankUp);
        RunAfter(kRankUpPrizeWait, Engine::TiedTo(Sequence(), [done] { done.Call(); }));
    };
    if (rankUpPrizeShow) {
        rankUpPrizeShow->Play().Then(Sequence(), show);
    } else {
        show();
    }
    return done;
}
