#pragma once

#include "economy/ranks/DuelRankList.h"
#include "foundation/core/Testable.h"
#include "goods/stars/Ranker.h"
#include "match/board/GameModeManager.h"
#include "rules/DuelStakes.h"

struct OnlineIdentity;
struct RankedGame;

/// Moves the local player's duel rank around online games. The start of a ranked game charges the most it can cost
/// and stores that at once, so a game left unfinished stays lost; a win refunds the charge and adds the reward of its
/// point rank. Each game is charged, redeemed and paid once, however often its start or end is told again.
class DuelRankManager : public Engine::Component, public GameModeManager::GameModeListener, public Zekko::Testable {
public:
    /// What a win with a point rank earns.
    struct RankReward {
        static void Describe(Engine::TypeBuilder<RankReward>& type);

        ::Rank rank = ::Rank::None;
        int value = 0;
    };

    struct RankRedeemedListener {
        virtual ~RankRedeemedListener() = default;
        virtual void OnRankRedeemed() = 0;
    };

    static void Describe(Engine::TypeBuilder<DuelRankManager>& type);
    /// The scene's one, or empty.
    static Engine::Ref<DuelRankManager> Find();

    /// The rank that every reader shows: the stored one, or the QA override.
    int Rank() const;
    int MaxRank() const;
    Engine::Ref<DuelRank> GetDuelRank() const { return duelRankList->GetDuelRank(Rank()); }
    DuelSubRank GetDuelSubRank() const { return duelRankList->GetDuelSubRank(Rank()); }
    bool IsIdentityConfirmed() const;

    int GetLossRankChange(int rank) const;
    /// Zero, with an error logged, for a point rank that has no reward.
    int GetWinRankChange(::Rank pointRank) const;
    /// Each sub-rank passed on the way from `heldRank` to `newRank`, lowest first.
    std::vector<DuelSubRank> GetAdvancedDuelSubRanks() const { return GetAdvancedDuelSubRanks(heldRank, newRank); }
    std::vector<DuelSubRank> GetAdvancedDuelSubRanks(int fromRank, int toRank) const;

    /// Charges a ranked game at its start. Again for the same game, it only sends the charged rank once more.
    void HoldRank(const std::string& gameId);
    /// Applies a finished ranked game: a win redeems the charge and adds its reward, a loss or a forfeit keeps the
    /// charge, and a game that nobody won gives the charge back. Safe to call again for the same game, after a restart
    /// too: the stored outcome is sent once more, and nothing is added twice.
    void ApplyGameResult(const GameResults& gameResults);
    void RedeemRank(const std::string& gameId, ::Rank pointRank);
    /// Gives back what the game's start charged, and sends the rank held before it.
    void RefundRank(const std::string& gameId);
    /// The game's record, or null for a game that was never charged here.
    const RankedGame* FindRankedGame(const std::string& gameId) const;
    /// Marks the game's rank-up prizes paid; false when they were already.
    bool MarkPaid(const std::string& gameId);

    void AddRankRedeemedListener(Engine::Ref<RankRedeemedListener> listener) { redeemedListeners.Add(listener); }
    void RemoveRankRedeemedListener(Engine::Ref<RankRedeemedListener> listener) { redeemedListeners.Remove(listener); }
    void TriggerRankRedeemedListeners() const { redeemedListeners.Trigger(&RankRedeemedListener::OnRankRedeemed); }

    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    /// The identity holds the redeemed rank of this game.
    void OnRankUpdated(const std::string& gameId);

    int forfeitConsequence = static_cast<int>(DuelStakes::kForfeitConsequence);
    /// The server pays by the same table; content that sets another one is refused.
    std::vector<RankReward> rankRewards = StakedRewards();
    bool testRank = false;
    int testRankValue = 0;
    int testMaxRankValue = 0;
    Engine::Ref<DuelRankList> duelRankList;
    /// Of the current or last game; kept until the next one starts, for its game-over screen.
    int heldRank = 0;
    int rankChange = 0;
    int newRank = 0;
    /// The game whose redemption the server confirmed last.
    std::string redeemedGameId;

private:
    static std::vector<RankReward> StakedRewards();
    /// A longer walk is a broken tier table.
    static constexpr int kMostAdvancedSubRanks = 100;
    /// Games remembered in the player's record.
    static constexpr std::size_t kRankedGamesKept = 20;

    void WhenLoaded() override;
    void WhenStarted() override;

    RankedGame* Record(const std::string& gameId);
    void Send(const RankedGame& game);
    static void SaveProfile();
    static OnlineIdentity* Identity();

    Engine::Listeners<RankRedeemedListener> redeemedListeners;
    /// The game whose redemption is awaited; a new game drops it.
    std::string pendingGameId;
};
