#pragma once

#include <memory>

#include "engine/base/Listeners.h"
#include "match/modes/Recyclable.h"
#include "match/moves/PlayerAction.h"

class MindMove;
class Move;
class RuleBoardManager;

struct MoveResults {
    Engine::Ref<Move> move;
    /// Where each stone fell, in order; a slot is listed again on every lap.
    std::vector<Engine::Ref<Slot>> slotsAffected;
    Engine::Ref<Player> movedPlayer;
    Engine::Ref<Slot> movedSlot;
};

/// What a side does with one of its pits. Its completion is heard in a fixed order: the side, the rule manager, and
/// then the rules that registered when the move was made. Each removes itself when told.
class Move : public PlayerAction, public Recyclable {
public:
    struct MoveCompleteListener {
        virtual ~MoveCompleteListener() = default;
        virtual void OnMoveComplete(const MoveResults& moveResults) = 0;
    };

    void AddMoveCompleteListener(Engine::Ref<MoveCompleteListener> listener) { MoveCompleteListeners.Append(listener); }
    void RemoveMoveCompleteListener(Engine::Ref<MoveCompleteListener> listener) {
        MoveCompleteListeners.Remove(listener);
    }

    /// The rules model of this move, which has learned the rules that the manager has enabled now; none for a move
    /// that has no model, or with no manager, none of the rules.
    std::unique_ptr<MindMove> Model(const RuleBoardManager* rules) const;
    /// Whether the side may make the move from that pit now, as the rules model decides it for every controller;
    /// never for a move that has no model.
    bool IsMoveValid(const Player& player, const Slot& slot) const;
    /// Starts the move and tells the rules.
    void SubmitMoveTrigger(Player& player, Slot& slot);
    void OnRecycle() override { MoveCompleteListeners.Clear(); }

    MoveResults moveResults;

protected:
    void AddMovedSlot(Engine::Ref<Slot> slot) { moveResults.slotsAffected.push_back(slot); }
    void MoveComplete() const;

private:
    virtual void InitiateMove(Player& player, Slot& slot) = 0;
    virtual std::unique_ptr<MindMove> MakeModel() const;

    Engine::Listeners<MoveCompleteListener> MoveCompleteListeners;
};
