#pragma once

#include "rules/MindBoard.h"

/// One kind of step that a plan can take, and how it changes the model. The game knows which real move or powerup each
/// one stands for.
class MindAction {
public:
    virtual ~MindAction() = default;

    virtual std::string Name() const = 0;
    /// Appends the choices that are open on this board.
    virtual void GetMovePossibilityIndexes(const MindBoard& mindBoard, std::vector<MoveIndex>& choices) const = 0;
    /// The board's plan has used the action as often as one plan may.
    virtual bool IsExhausted(const MindBoard& mindBoard) const { return mindBoard.CountStepsOf(*this) >= chances; }

    MindBoard MindActOn(const MindBoard& mindBoard, const MoveIndex& choice) const {
        MindBoard next;
        MindActOn(mindBoard, choice, next);
        return next;
    }

    /// The same in place, which spares the search a copy of every board.
    void MindActOn(const MindBoard& mindBoard, const MoveIndex& choice, MindBoard& next) const {
        next.Follow(mindBoard, *this, choice);
        OnMindAct(next, choice);
    }

    /// Changes the board itself, and adds no step to its plan.
    void ActOn(MindBoard& mindBoard, const MoveIndex& choice) const { OnMindAct(mindBoard, choice); }

    void SetChances(int value) { chances = value; }

private:
    virtual void OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const = 0;

    int chances = 1;
};
