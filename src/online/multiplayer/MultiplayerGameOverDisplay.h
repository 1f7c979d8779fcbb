#pragma once

#include <string>
#include <vector>

#include "economy/prizes/Prize.h"
#include "game/match/results/GameOverDisplay.h"
#include "online/multiplayer/RemoteSubControls.h"

namespace Engine {
class Label;
class Node;
class RichText;
}  // namespace Engine
namespace Tamsel {
class Animatable;
}  // namespace Tamsel

/// Ends an online duel, against a person or a bot: it names the winner, plays the victory or the defeat, and offers a
/// rematch and the way back to the online menu. After a loss it shows the winner's point rank, which comes from the
/// other device: at once where it has come, or when it does.
class MultiplayerGameOverDisplay : public GameOverDisplay,
                                   public RemoteGameOverResultControl::OpponentGameOverResultReceivedListener {
public:
    static void Describe(Engine::TypeBuilder<MultiplayerGameOverDisplay>& type);

    GameTag Tag() const override { return GameTag::Multiplayer; }
    void ShowResults(const GameResults& results) override;

    void OnTapLeave();
    void OnOpponentGameOverResultReceived(int rank) override;
    /// The results are told and no page is on its way: a choice may be made.
    using GameOverDisplay::IsAwaitingChoice;

private:
    void WhenLoaded() override;
    void OnGameModeStart(GameMode& mode) override;
    void DecideVictory();
    void Victory();
    void Loss();
    /// Nobody won: says so, with the way back and the rematch that can no longer come.
    void NoContest();
    void ShowVictorName(const std::string& name) const;
    /// Shows the winner's point rank on the loss page once the other device has told it.
    void AwaitWinnersRank();
    void ShowWinnersRank(int rank) const;
    void StopAwaitingWinnersRank();
    static RemoteGameOverResultControl* ResultControl();
    /// In a ranked game, the held rank moves by the game's change on its page; otherwise at once.
    Tamsel::Callback ShowRankChange(bool win);
    Tamsel::Callback ShowRankChangePage(Tamsel::Page& page);
    /// Back on the loss page after a ranked loss: the rank's change stays written there.
    void ShowLossRankChange() const;
    Tamsel::Callback ShowRankUpPrizes();
    /// What the duel itself paid, for a win.
    Prize::List DuelPrizes() const;
    /// Calls back once the duel's prizes have been revealed and read.
    Tamsel::Callback ShowDuelPrizes();

    Engine::Ref<Tamsel::Page> online;
    Engine::Ref<Tamsel::Page> rankReward;
    Engine::Ref<Tamsel::Page> rankConsequence;
    Engine::Ref<Tamsel::Page> gameVictory;
    Engine::Ref<Tamsel::Page> gameLoss;
    Engine::Ref<Tamsel::Page> noContest;
    /// Optional: plays before the rank-up prizes show.
    Engine::Ref<Tamsel::Animatable> rankUpPrizeShow;
    Engine::Ref<PrizeDisplayManager> rankUpPrizeDisplayManager;
    std::vector<Engine::Ref<Engine::Label>> victorNameTexts;
    /// Optional: the loss page's line that tells, after a ranked loss, how far the duel rank moved.
    Engine::Ref<Engine::RichText> lossRankChange;
    /// Its words, with the signed change for "_{@}_".
    std::string rankChangeNote;
    /// Its words where the rank did not move, such as at the lowest rank.
    std::string rankKeptNote;
    /// Listening to the game-over result control for the winner's point rank.
    bool awaitingWinnersRank = false;
};
