#pragma once

#include <vector>

#include "rules/MindAction.h"

/// What a rule of the real board does to the model around each move.
class MindRule {
public:
    virtual ~MindRule() = default;
    virtual void BeforeMoveStart(MindBoard& mindBoard) const = 0;
    virtual void AfterMoveEnd(MindBoard& /*mindBoard*/) const {}
};

class MindFreeTurnRule : public MindRule {
public:
    void BeforeMoveStart(MindBoard& mindBoard) const override { mindBoard.AddTag(MindBoard::Tag::FreeTurnRule); }
};

class MindCaptureRule : public MindRule {
public:
    void BeforeMoveStart(MindBoard& mindBoard) const override { mindBoard.AddTag(MindBoard::Tag::CaptureRule); }
};

/// The model of a real move, under the rules that it has learned.
class MindMove : public MindAction {
public:
    /// The rule must outlive the move. Null, for a rule that has no model, is ignored.
    void AddRule(const MindRule* rule);
    void RemoveRule(const MindRule* rule) { std::erase(mindRules, rule); }

private:
    void OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const final;
    virtual void OnMindMove(MindBoard& mindBoard, MoveIndex moveIndex) const = 0;

    std::vector<const MindRule*> mindRules;
};

/// The model of a sowing, with its free turn and capture.
class MindSow : public MindMove {
public:
    explicit MindSow(int ballsPerSlot = 1) : ballsPerSlot(ballsPerSlot) {}

    /// The slot that the hand of `mover` reaches next after `at`: on in sowing order, passing over the other side's
    /// store. The live board's hand walks by it too.
    static MoveIndex NextSlot(const MoveIndex& at, int mover) {
        if (at.slotIndex + 1 < kPitsPerSide ||
            (at.slotIndex + 1 == MindPlayer::storeIndex && at.playerIndex == mover)) {
            return {at.playerIndex, at.slotIndex + 1};
        }
        return {at.playerIndex + 1 == MindBoard::kSides ? 0 : at.playerIndex + 1, 0};
    }
    /// A sowing whose last stone falls at `last` earns its side another turn, where the rules give one.
    static bool EarnsAnotherTurn(const MoveIndex& last) { return last.slotIndex == MindPlayer::storeIndex; }
    /// A sowing by the side to move whose last stone fell at `last`, on a board that holds the counts after it,
    /// captures where the rules capture: the stone lies alone in a pit of that side, and the facing pits hold more.
    static bool Captures(const MindBoard& mindBoard, const MoveIndex& last);

    std::string Name() const override { return "Sow"; }
    void GetMovePossibilityIndexes(const MindBoard& mindBoard, std::vector<MoveIndex>& choices) const override;
    bool IsExhausted(const MindBoard& /*mindBoard*/) const override { return false; }

private:
    static void Capture(MindBoard& mindBoard, const MoveIndex& last);

    void OnMindMove(MindBoard& mindBoard, MoveIndex moveIndex) const override;

    int ballsPerSlot;
};
