#pragma once

#include <map>

#include "match/board/Rule.h"
#include "match/board/TurnBoardManager.h"
#include "rules/DuelStakes.h"

namespace Engine {
class RichText;
}

namespace Tamsel {
class Effect;
}

/// Decides at every turn start whether the game is over. Only the stores count: stones left in the pits are nobody's.
/// When an end is reached with equal stores, the pits are topped up and play goes on.
class VictoryRule : public Rule, public Recyclable, public TurnBoardManager::Halter, public Zekko::Testable {
public:
    enum class VictoryType { TargetReached, Difference, EmptyRow };

    /// A step of the victory sequence. It returns the seconds to wait before the next.
    struct VictorFoundListener {
        virtual ~VictorFoundListener() = default;
        virtual float OnVictorFound(Player& victor, VictoryType victoryType) = 0;
    };

    struct TieListener {
        virtual ~TieListener() = default;
        virtual void OnTie() = 0;
    };

    /// Told when that sequence is over.
    struct VictoryListener {
        virtual ~VictoryListener() = default;
        virtual void OnVictory(Player& player, VictoryType victoryType) = 0;
    };

    /// The orders of the victory sequence.
    static constexpr int kFirstStep = 0;
    static constexpr int kSacrificeStep = 10;
    static constexpr int kEmptyRowStep = 20;
    static constexpr int kTargetStep = 30;
    static constexpr int kRankPointsStep = 50;

    static void Describe(Engine::TypeBuilder<VictoryRule>& type);

    /// Lower orders are told first.
    void AddVictorFoundListener(Engine::Ref<VictorFoundListener> listener, int order) {
        VictorFoundListeners[order].Add(listener);
    }
    void RemoveVictorFoundListener(Engine::Ref<VictorFoundListener> listener);
    void AddTieListener(Engine::Ref<TieListener> listener) { TieListeners.Add(listener); }
    void RemoveTieListener(Engine::Ref<TieListener> listener) { TieListeners.Remove(listener); }
    void AddVictoryListener(Engine::Ref<VictoryListener> listener) { VictoryListeners.Add(listener); }
    void RemoveVictoryListener(Engine::Ref<VictoryListener> listener) { VictoryListeners.Remove(listener); }

    /// The store count that wins now; 0 when none does.
    int VictoryBallAmount() const { return overrideVictoryBallAmount.value_or(victoryBallAmount); }
    /// Where the target is shown.
    Engine::Ref<Engine::RichText> VictoryScoreText() const { return victoryScoreText; }
    /// Overrides the target until the next recycle; -1 ends that sooner.
    void SetVictoryBallAmount(int amount);

    /// The most stones that a tie's top-up puts into one pit.
    static constexpr int kLargestTopUp = 2;

    /// For and against the local player. Both are ignored outside a game, and once a victor is found.
    void ForceWin();
    void ForceLose();
    /// These two take effect at the next turn start.
    void DeclareVictor(Player& player, VictoryType victoryType);
    void DeclareTie() { isTie = true; }
    void TiePopulate() { StartRoutine(TopUp()); }
    void TriggerVictorFoundListeners(Player& victor, VictoryType victoryType, std::function<void()> callback);
    /// From the start of the victory sequence until the recycle.
    bool IsVictorFound() const { return isVictorFound; }

    void Initialize() override { ShowTarget(); }
    void TurnStarted(Player& player) override;
    void OnRecycle() override;

    int victoryBallAmount = static_cast<int>(DuelStakes::kTargetStones);
    /// The lead that wins; 0 when none does.
    int victoryBallDifferenceAmount = 30;
    Engine::Ref<Player> dueVictor;

private:
    void CheckEndConditions();
    std::optional<VictoryType> ConditionMetBy(const Player& player) const;
    void Win();
    void Force(Engine::Ref<Player> victor);
    Engine::Routine TellVictorFound(Engine::Ref<Player> victor, VictoryType victoryType,
                                    std::function<void()> callback);
    void AnnounceWinner();
    void Tie();
    Engine::Routine TopUp();
    void ShowTarget() const;

    std::map<int, Engine::Listeners<VictorFoundListener>> VictorFoundListeners;
    Engine::Listeners<TieListener> TieListeners;
    Engine::Listeners<VictoryListener> VictoryListeners;
    Engine::Ref<Engine::RichText> victoryScoreText;
    Engine::Ref<Tamsel::Effect> tieEffect;
    bool testVictory = false;
    bool testTie = false;
    VictoryType dueVictoryType = VictoryType::TargetReached;
    bool isTie = false;
    bool isVictorFound = false;
    std::optional<int> overrideVictoryBallAmount;
};

void Describe(Engine::EnumBuilder<VictoryRule::VictoryType>& type);
