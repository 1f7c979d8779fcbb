#include "rules/MindSow.h"

#include <algorithm>
#include <utility>

using Tag = MindBoard::Tag;

void MindMove::AddRule(const MindRule* rule) {
    if (rule != nullptr && std::ranges::count(mindRules, rule) == 0) {
        mindRules.push_back(rule);
    }
}

void MindMove::OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const {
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
    int side = moveIndex.playerIndex;
    int slot = moveIndex.slotIndex;
    std::int16_t* row = mindBoard.mindPlayers[side].slots.data();
    const int lifted = std::exchange(row[slot], 0);
    for (int step = 0, inHand = lifted; step < lifted; ++step) {
        // The other side's row ends before its store.
        if (++slot >= kPitsPerSide && (slot > MindPlayer::storeIndex || side != mover)) {
            side = side + 1 == MindBoard::kSides ? 0 : side + 1;
            slot = 0;
            row = mindBoard.mindPlayers[side].slots.data();
        }
        const int dropped = std::min(ballsPerSlot, inHand);
        row[slot] = static_cast<std::int16_t>(row[slot] + dropped);
        inHand -= dropped;
    }

    const bool endsInStore = slot == MindPlayer::storeIndex;
    if (!endsInStore || !mindBoard.HasTag(Tag::FreeTurnRule)) {
        mindBoard.RemoveTag(Tag::NextTurn);
    }
    if (!endsInStore && side == mover && row[slot] == 1 && mindBoard.HasTag(Tag::CaptureRule)) {
        Capture(mindBoard, {side, slot});
    }
}

void MindSow::Capture(MindBoard& mindBoard, const MoveIndex& last) {
    const auto [first, second] = mindBoard.GetCorrespondingSlots(last);
    if (const int captured = mindBoard.GetBalls(first) + mindBoard.GetBalls(second); captured > 1) {
        mindBoard.AddBalls({last.playerIndex, MindPlayer::storeIndex}, captured);
        mindBoard.SetBalls(first, 0);
        mindBoard.SetBalls(second, 0);
    }
}
