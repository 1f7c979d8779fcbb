/*
 * Plays a sowing on the model under the rules it has learned. The rules do not move stones: before
 * the move they put tags on the board, and `OnMindMove` reads those tags to decide on a free turn
 * and a capture. Both decisions depend on the slot where the last stone fell.
 */
#include "rules/MindSow.h"

#include <algorithm>
#include <utility>

using Tag = MindBoard::Tag;

void MindMove::AddRule(const MindRule* rule) {
    // A rule added twice is kept once, so its hooks run once for each move, in the order of
    // adding.
    if (rule != nullptr && std::ranges::count(mindRules, rule) == 0) {
        mindRules.push_back(rule);
    }
}

void MindMove::OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const {
    // Has to come before the move, which reads the tags that these calls set. The tags stay on the
    // board afterwards, and so count in its equality and hash.
    for (const MindRule* rule : mindRules) {
        rule->BeforeMoveStart(mindBoard);
    }
    OnMindMove(mindBoard, choice);
    for (const MindRule* rule : mindRules) {
        rule->AfterMoveEnd(mindBoard);
    }
}

void MindSow::GetMovePossibilityIndexes(const MindBoard& mindBoard, std::vector<MoveIndex>& choices) const {
    for (int pit = 0; pit < kPitsPerSide; ++pit) {
        if (mindBoard.GetBalls({mindBoard.mindPlayerIndex, pit}) > 0) {
            choices.emplace_back(mindBoard.mindPlayerIndex, pit);
        }
    }
}

void MindSow::OnMindMove(MindBoard& mindBoard, MoveIndex moveIndex) const {
    const int mover = mindBoard.mindPlayerIndex;
    MoveIndex at = moveIndex;
    std::int16_t* row = mindBoard.mindPlayers[at.playerIndex].slots.data();
    // The pit is emptied before the first drop, so a long sowing that comes round again adds to
    // zero. At one stone a slot, 13 stones pass the 13 slots open to the mover and the last falls
    // back into this pit.
    const int lifted = std::exchange(row[at.slotIndex], 0);
    for (int step = 0, inHand = lifted; step < lifted; ++step) {
        const MoveIndex next = NextSlot(at, mover);
        if (next.playerIndex != at.playerIndex) {
            row = mindBoard.mindPlayers[next.playerIndex].slots.data();
        }
        at = next;
        const int dropped = std::min(ballsPerSlot, inHand);
        row[at.slotIndex] = static_cast<std::int16_t>(row[at.slotIndex] + dropped);
        inHand -= dropped;
    }

    // Any store reached here is the mover's own, since `NextSlot` passes over the other one.
    if (!EarnsAnotherTurn(at) || !mindBoard.HasTag(Tag::FreeTurnRule)) {
        mindBoard.RemoveTag(Tag::NextTurn);
    }
    // Judged on the counts after the sowing, and without effect on the turn.
    if (mindBoard.HasTag(Tag::CaptureRule) && Captures(mindBoard, at)) {
        Capture(mindBoard, at);
    }
}

bool MindSow::Captures(const MindBoard& mindBoard, const MoveIndex& last) {
    if (last.slotIndex == MindPlayer::storeIndex || last.playerIndex != mindBoard.mindPlayerIndex ||
        mindBoard.GetBalls(last) != 1) {
        return false;
    }
    const auto [first, second] = mindBoard.GetCorrespondingSlots(last);
    // The last stone is one of the sum, so more than 1 means that the facing pit holds some: 1 + 4
    // captures, 1 + 0 does not.
    return mindBoard.GetBalls(first) + mindBoard.GetBalls(second) > 1;
}

void MindSow::Capture(MindBoard& mindBoard, const MoveIndex& last) {
    const auto [first, second] = mindBoard.GetCorrespondingSlots(last);
    // The capturing stone goes to the store too: 1 + 4 adds 5. The sum has to be read before the
    // pits are cleared.
    mindBoard.AddBalls({last.playerIndex, MindPlayer::storeIndex},
                       mindBoard.GetBalls(first) + mindBoard.GetBalls(second));
    mindBoard.SetBalls(first, 0);
    mindBoard.SetBalls(second, 0);
}
