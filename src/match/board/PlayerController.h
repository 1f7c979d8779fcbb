#pragma once

#include "match/board/Mind.h"
#include "match/board/TurnBoardManager.h"

/// The local human's controller. It leaves the choice of pits to the taps, and keeps a search of its own only to rate
/// the human's turns when the side has a `MindRanker`.
class PlayerController : public Controller, public TurnBoardManager::TurnListener, public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<PlayerController>& type);

    bool IsLocalHuman() const override { return true; }
    /// Starts a search from the board as it is now.
    void ComputeMindBoards();
    void OnRecycle() override;

    Mind mind;

private:
    void WhenStarted() override;
    void EachFrame() override { mind.UpdateMind(); }
    void OnTurn(Player& turnPlayer) override;
};
