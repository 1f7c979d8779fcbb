#include "drive/Table.h"

#include "drive/Targets.h"
#include "engine/scene/Scene.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/PlayerController.h"
#include "game/engine/board/Slot.h"
#include "game/engine/modes/Duel.h"
#include "game/match/Practice.h"
#include "ui/shell/PopupDisplay.h"

namespace Drive {
namespace {

/// Long enough for any transition to end.
constexpr float kSettleTime = 1;
/// A strong opponent's chain of free turns can be long.
constexpr float kLongestWait = 300;

Player& Human() {
    return *Table::GetBoard().GetPlayerControlledPlayer();
}

std::array<Player*, 2> HumanAndOpponent() {
    return {&Human(), Table::GetBoard().GetPseudoControlledPlayer().Get()};
}

void Preset(const Table::Counts& counts) {
    auto count = counts.begin();
    for (Player* side : HumanAndOpponent()) {
        BoardDesign::SlotDesign& design = side->slotDesign.emplace().slotDesign;
        std::copy_n(count, kPitsPerSide, design.slots.begin());
        if (side->reverseOrder) {
            std::ranges::reverse(design.slots);
        }
        design.store = count[kPitsPerSide];
        count += MindPlayer::kSlots;
    }
}

}  // namespace

Duel& Table::GetDuel() {
    return *GameModeManager::Instance()->GetGameMode<Duel>();
}

Board& Table::GetBoard() {
    return *GetDuel().board;
}

Table::Counts Table::ReadCounts() {
    Counts counts{};
    auto count = counts.begin();
    for (const Player* side : HumanAndOpponent()) {
        count = std::ranges::transform(side->slots, count, &Slot::GetNumberOfBalls).out;
    }
    return counts;
}

bool Table::IsOver() {
    return !GameModeManager::Instance()->IsInGame();
}

bool Table::MayHumanMove() {
    const TurnBoardManager& turns = *GetBoard().turnManager;
    return GetDuel().inGame && Human().HasCurrentTurn() && Human().slots.front()->active && !turns.IsHalted() &&
           !turns.nextFramePlayer;
}

void Table::StartDuel(const Setup& setup) {
    for (const auto& popup : Engine::FindAllInScene<PopupDisplay>()) {
        popup->Close();
    }
    driver.RunUntil(
        [] {
            GetDuel().QuitGame();
            return IsOver();
        },
        "the end of the running game");
    driver.RunSeconds(kSettleTime);

    PracticeDuel& practice = *Engine::FindInScene<PracticeDuel>();
    practice.opponent->skill = setup.skill;
    practice.Launch(setup.tags);
    driver.RunUntil([] { return GetDuel().inGame; }, "the start of the duel");
    if (setup.counts) {
        Preset(*setup.counts);
    }
    RunUntilHumanMayMove();
}

void Table::RunUntilHumanMayMove() {
    driver.RunUntil([] { return IsOver() || MayHumanMove(); }, "the human's turn", kLongestWait);
}

void Table::TapPit(int pit) {
    driver.Tap(MiddleOf(Human().slots.at(pit)->GetNode()));
}

void Table::PlayPit(int pit) {
    RunUntilHumanMayMove();
    const TurnBoardManager& turns = *GetBoard().turnManager;
    const int turn = turns.GetNumberOfTurns();
    TapPit(pit);
    driver.RunUntil(
        [&] { return IsOver() || (turns.GetNumberOfTurns() != turn && turns.activePlayer && !turns.IsHalted()); },
        "the next turn");
}

std::vector<MindActionIndex> Table::PlanTurn(int skill) {
    // A mind of its own, since the controller's would go on to rate the turn.
    Mind mind;
    mind.player = Human();
    mind.LearnRules(*GetBoard().ruleManager);
    mind.GenerateMindBoard(*Human().controller);
    mind.StartComputingBestMindboards();
    while (mind.IsComputing()) {
        mind.UpdateMind();
    }
    mind.StopComputingBestMindboards();
    return SkillLevel::GetSkillLevelAt(skill).GetMoves(mind.GetBestMindboards());
}

void Table::Autoplay(int skill) {
    for (RunUntilHumanMayMove(); !IsOver(); RunUntilHumanMayMove()) {
        const std::vector<MindActionIndex> plan = PlanTurn(skill);
        if (plan.empty()) {
            throw std::runtime_error("the human has the turn and no move");
        }
        for (const MindActionIndex& step : plan) {
            // A tie or the end of a round can cut a plan short.
            if (MayHumanMove() && Human().slots.at(step.moveChoice.slotIndex)->GetNumberOfBalls() > 0) {
                PlayPit(step.moveChoice.slotIndex);
            }
        }
    }
}

}  // namespace Drive
