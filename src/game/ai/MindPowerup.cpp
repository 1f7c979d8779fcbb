#include "game/ai/MindPowerup.h"

#include "game/powerups/BackOnePowerup.h"
#include "game/powerups/BombPowerup.h"
#include "game/powerups/IncineratePowerup.h"
#include "game/powerups/SwapPowerup.h"
#include "game/powerups/VacuumPowerup.h"

namespace {

/// In board order, without the stores.
template <class Visit>
void ForEachPit(Visit visit) {
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int pit = 0; pit < kPitsPerSide; ++pit) {
            visit(MoveIndex(side, pit));
        }
    }
}

template <class Real, class Model>
std::unique_ptr<MindPowerup> ModelIf(Powerup& powerup) {
    if (dynamic_cast<Real*>(&powerup) == nullptr) {
        return nullptr;
    }
    auto model = std::make_unique<Model>();
    model->SetPowerup(powerup);
    return model;
}

}  // namespace

std::unique_ptr<MindPowerup> MindPowerup::Of(Powerup& powerup) {
    for (const auto tryKind :
         {&ModelIf<SwapPowerup, MindSwap>, &ModelIf<BackOnePowerup, MindBackOne>, &ModelIf<BombPowerup, MindBomb>,
          &ModelIf<VacuumPowerup, MindVacuum>, &ModelIf<IncineratePowerup, MindIncinerate>}) {
        if (std::unique_ptr<MindPowerup> model = tryKind(powerup)) {
            return model;
        }
    }
    return nullptr;
}

void MindPowerup::SetPowerup(Powerup& real) {
    powerup = real;
    cost = real.cost;
}

bool MindPowerup::IsExhausted(const MindBoard& mindBoard) const {
    return !IsAvailable(mindBoard) || !powerup || !powerup->available || MindAction::IsExhausted(mindBoard);
}

void MindPowerup::OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const {
    mindBoard.AddBalls({mindBoard.mindPlayerIndex, MindPlayer::storeIndex}, -cost);
    OnMindUsePowerup(mindBoard, choice);
}

void MindSlotPowerup::GetMovePossibilityIndexes(const MindBoard& mindBoard, std::vector<MoveIndex>& choices) const {
    ForEachPit([&](const MoveIndex& pit) {
        if (Accepts(mindBoard, pit)) {
            choices.push_back(pit);
        }
    });
}

bool MindSlotPowerup::Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const {
    return pit.playerIndex == mindBoard.mindPlayerIndex && mindBoard.GetBalls(pit) > 0;
}

void MindBackOne::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    mindBoard.AddBalls(MindBoard::GetSlotIndexAfter(pit, -1), mindBoard.GetBalls(pit));
    mindBoard.SetBalls(pit, 0);
}

void MindBomb::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    const auto column = mindBoard.GetCorrespondingSlots(pit);
    ForEachPit([&](const MoveIndex& other) {
        if (std::abs(other.slotIndex - column[other.playerIndex].slotIndex) <= 1) {
            mindBoard.AddBalls(other, 1);
        }
    });
    mindBoard.SetBalls(pit, 0);
}

bool MindSwap::Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const {
    const auto [first, second] = mindBoard.GetCorrespondingSlots(pit);
    return pit.playerIndex == mindBoard.mindPlayerIndex && mindBoard.GetBalls(first) + mindBoard.GetBalls(second) > 0;
}

void MindSwap::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    const auto [first, second] = mindBoard.GetCorrespondingSlots(pit);
    const int firstCount = mindBoard.GetBalls(first);
    mindBoard.SetBalls(first, mindBoard.GetBalls(second));
    mindBoard.SetBalls(second, firstCount);
}

void MindVacuum::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    int taken = 0;
    ForEachPit([&](const MoveIndex& giver) {
        if (mindBoard.GetBalls(giver) > 0) {
            mindBoard.AddBalls(giver, -1);
            ++taken;
        }
    });
    mindBoard.SetBalls(pit, taken);
}
