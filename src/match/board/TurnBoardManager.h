#pragma once

#include <deque>

#include "foundation/core/Testable.h"
#include "match/board/Player.h"

/// The turn engine. It switches to the scheduled player a frame after the scheduling, the last scheduling winning, and
/// only while nothing halts it: a capture in flight, a tie's top-up, a victory being announced.
class TurnBoardManager : public Engine::Component,
                         public Player::ActionCompleteListener,
                         public Recyclable,
                         public Zekko::Testable {
public:
    /// Every turn start, a free turn included.
    struct TurnListener {
        virtual ~TurnListener() = default;
        virtual void OnTurn(Player& player) = 0;
    };

    /// After the turn listeners, when the player is another one. `previousPlayer` is empty at the first turn.
    struct TurnChangedListener {
        virtual ~TurnChangedListener() = default;
        virtual void OnTurnChanged(Player& player, Engine::Ref<Player> previousPlayer) = 0;
    };

    /// Each frame that a due switch is held back.
    struct HaltedTurnListener {
        virtual ~HaltedTurnListener() = default;
        virtual void OnHaltedTurn(Player& player) = 0;
    };

    struct HaltListener {
        virtual ~HaltListener() = default;
        virtual void OnHalt() = 0;
    };

    /// No halter is left.
    struct ProceedListener {
        virtual ~ProceedListener() = default;
        virtual void OnProceed() = 0;
    };

    /// Marks whatever can hold the switch.
    struct Halter {
        virtual ~Halter() = default;
    };

    static void Describe(Engine::TypeBuilder<TurnBoardManager>& type);

    void AddTurnListener(Engine::Ref<TurnListener> listener) { TurnListeners.Append(listener); }
    void RemoveTurnListener(Engine::Ref<TurnListener> listener) { TurnListeners.Remove(listener); }
    void AddTurnChangedListener(Engine::Ref<TurnChangedListener> listener) { TurnChangedListeners.Add(listener); }
    void RemoveTurnChangedListener(Engine::Ref<TurnChangedListener> listener) { TurnChangedListeners.Remove(listener); }
    void AddHaltedTurnListener(Engine::Ref<HaltedTurnListener> listener) { HaltedTurnListeners.Add(listener); }
    void RemoveHaltedTurnListener(Engine::Ref<HaltedTurnListener> listener) { HaltedTurnListeners.Remove(listener); }
    void AddHaltListener(Engine::Ref<HaltListener> listener) { HaltListeners.Add(listener); }
    void RemoveHaltListener(Engine::Ref<HaltListener> listener) { HaltListeners.Remove(listener); }
    void AddProceedListener(Engine::Ref<ProceedListener> listener) { ProceedListeners.Add(listener); }
    void RemoveProceedListener(Engine::Ref<ProceedListener> listener) { ProceedListeners.Remove(listener); }
    void TriggerHaltListeners() const { HaltListeners.Trigger(&HaltListener::OnHalt); }

    /// Has the pits filled, and schedules the first player a little later.
    void StartTurns();
    void OnStartTurns() { nextFramePlayer = firstPlayer; }
    void NextTurn() { nextFramePlayer = GetNextPlayer(); }
    void PlayerCompletedAction(Player& /*player*/) { NextTurn(); }
    void SetPlayerTurn(Engine::Ref<Player> player) { nextFramePlayer = player; }
    void ForceNextTurn() {}
    /// Takes the head of the queue if there is one.
    Engine::Ref<Player> GetNextPlayer();
    void AddNextPlayer(Engine::Ref<Player> player) { turnQueue.push_back(player); }
    void RepeatTurn() { AddNextPlayer(activePlayer); }

    /// One that halts twice must proceed twice.
    void Halt(Halter& halter) { halters.emplace_back(halter); }
    void Proceed(Halter& halter);
    bool IsHalted() const { return !halters.empty(); }
    bool IsHaltedBy(const std::vector<Engine::Ref<Halter>>& given) const { return halters == given; }
    bool IsHaltedWithout(const std::vector<Engine::Ref<Halter>>& exclude) const;

    int GetNumberOfTurns() const { return static_cast<int>(turnHistory.size()); }
    bool IsNotRepeatedTurn() const;

    void OnRecycle() override;

    Engine::Ref<Player> firstPlayer;
    /// Empty before the first turn.
    Engine::Ref<Player> activePlayer;
    /// Empty when no switch is due.
    Engine::Ref<Player> nextFramePlayer;
    std::vector<Engine::Ref<Player>> turnHistory;

private:
    void WhenLoaded() override;
    void EachFrame() override;
    void OnActionComplete(PlayerActionIndex /*playerActionIndex*/) override { NextTurn(); }
    void SwitchTurn();
    void EndTurn();

    Engine::Listeners<TurnListener> TurnListeners;
    Engine::Listeners<TurnChangedListener> TurnChangedListeners;
    Engine::Listeners<HaltedTurnListener> HaltedTurnListeners;
    Engine::Listeners<HaltListener> HaltListeners;
    Engine::Listeners<ProceedListener> ProceedListeners;
    Engine::Ref<Board> board;
    std::deque<Engine::Ref<Player>> turnQueue;
    std::vector<Engine::Ref<Halter>> halters;
    bool switchTurnOnNextFrame = false;
};
