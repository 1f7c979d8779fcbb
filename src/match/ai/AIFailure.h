/*
 * Records the action under way and the last one completed, and combines them with the computer's
 * state in a repeated check. The same two records are offered to BoardDescriptor, so that a report
 * can include them.
 */
#pragma once

#include "match/board/GameModeManager.h"
#include "match/board/Player.h"
#include "match/diagnostics/BoardDescriptor.h"
#include "match/diagnostics/Failure.h"

/// Watches campaign games for a computer opponent that has the turn and does nothing with it. It only reports.
class AIFailure : public Failure,
                  public GameModeManager::GameModeListener,
                  public Player::ActionCompleteListener,
                  public Player::ActionInitiatedListener,
                  public BoardDescriptor::BoardInfoSupplier {
public:
    static void Describe(Engine::TypeBuilder<AIFailure>& type);

    std::optional<PlayerActionIndex> GetLastActionIndex() const override { return lastPlayerActionIndex; }
    std::optional<PlayerActionIndex> GetMidActionIndex() const override { return midPlayerActionIndex; }
    // Needs a board, so it may be called only after a game has started.
    bool ShouldFail() const;

private:
    std::string FailureName() const override { return "AI Failure"; }
    float CheckInterval() const override { return 0.5f; }
    void CheckFailure() override;

    // The supplier is one shared pointer, so the instance created last is the one that answers.
    void WhenCreated() override { BoardDescriptor::InfoSupplier = this; }
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    // Stops only the check. The board and its listeners stay, ready for another game on the same
    // board.
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override { listening = false; }
    void OnActionInitiated(PlayerActionIndex index) override { midPlayerActionIndex = index; }
    void OnActionComplete(PlayerActionIndex index) override;

    Engine::Ref<Board> board;
    // Empty from the start of a game until its first action completes.
    std::optional<PlayerActionIndex> lastPlayerActionIndex;
    // Set from the initiation of an action to its completion; empty means that nothing is being
    // carried out.
    std::optional<PlayerActionIndex> midPlayerActionIndex;
};
