/*
 * Plans moves for a computer player on a small model of the board. LearnRules comes first, then
 * GenerateMindBoard, StartComputingBestMindboards, repeated calls of UpdateMind, and
 * StopComputingBestMindboards, which makes the plans available to GetBestMoves and RateScore. Real
 * moves and powerups are paired with models that are built on first use and kept, and a step names
 * its action by the model's address. CarryOut turns such a step back into the real move or
 * powerup.
 */
#include "game/ai/Mind.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "game/ai/PseudoController.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/board/Slot.h"
#include "game/engine/moves/MoveBoardManager.h"
#include "game/engine/moves/Sow.h"
#include "game/engine/rules/CaptureRule.h"
#include "game/engine/rules/FreeTurnRule.h"
#include "game/engine/rules/RuleBoardManager.h"
#include "game/powerups/PowerupStack.h"

using Engine::Ref;

MindBoard MindBoardFrom(const Controller& controller, const Board& board) {
    MindBoard model;
    model.mindPlayerIndex = static_cast<std::int8_t>(board.IndexOf(controller.player));
    for (int side = 0; side < MindBoard::kSides; ++side) {
        const Player& player = *board.players.at(side);
        model.mindPlayers[side].reverse = player.reverseOrder;
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot) {
            // Counts keep their real slot index. A reversed side is only flagged through reverse,
            // not reordered.
            model.SetBalls({side, slot}, player.slots[slot]->GetNumberOfBalls());
        }
    }
    return model;
}

void Mind::LearnRules(RuleBoardManager& manager) {
    ruleManager = manager;
    computing = false;
    // Plans refer to their actions by address, so they and the search must go together with the
    // models cleared below. The models go because they were built with the rules of the former
    // manager.
    bestMindBoards.clear();
    search = {};
    mindMoves.clear();
    mindPowerups.clear();
}

void Mind::GenerateMindBoard(const Controller& controller) {
    currentMindBoard = MindBoardFrom(controller, *player->board);
}

void Mind::StartComputingBestMindboards() {
    computing = true;
    computeIteration = 0;
    bestMindBoards.clear();
    // GenerateMindBoard must have run before: value() throws if there is no board yet.
    search.Start(currentMindBoard.value(), GetAvailableMindActions());
}

void Mind::UpdateMind() {
    if (!computing) {
        return;
    }
    // Each call does one iteration, and the result tells whether another is needed. The actions
    // are gathered anew, so a powerup that is no longer available drops out.
    computing = search.Continue(GetAvailableMindActions());
    Engine::Log::Info(Engine::Format("MindBoards {} after iteration {}", search.PlanCount(), ++computeIteration));
    if (!computing) {
        Engine::Log::Info(Engine::Format("Finished with {} results, predicted result was 0", search.PlanCount()));
    }
}

void Mind::StopComputingBestMindboards() {
    // This may be called before the search has finished; the plans found so far are then used.
    bestMindBoards = search.SortedPlans();
    computing = false;
}

std::vector<MindActionIndex> Mind::GetBestMoves() const {
    std::vector<MindActionIndex> moves;
    moves.reserve(bestMindBoards.size());
    for (const MindBoard* plan : bestMindBoards) {
        // Only the first step of each plan is taken, so the same step appears several times when
        // several plans begin with it. A plan without steps would make at(0) throw.
        moves.push_back(plan->Moves().at(0));
    }
    return moves;
}

float Mind::RateScore(int score) const {
    const auto reached = std::ranges::find(bestMindBoards, score, &MindBoard::GetScore);
    if (reached == bestMindBoards.end()) {
        return 0;
    }
    // The first plan with this score sets the place: with scores 10, 8, 8 and 5, a score of 8 is
    // at position 1 and gets 1 - 1/4 = 0.75. The division is by at least 1, since an empty list
    // has already returned 0.
    const float place =
        1 - static_cast<float>(reached - bestMindBoards.begin()) / static_cast<float>(bestMindBoards.size());
    const int best = bestMindBoards.front()->GetScore();
    return score == best ? place
                         : place + (1 - place) * static_cast<float>(best - score) / static_cast<float>(best * best);
}

bool Mind::IsPossible(const MindActionIndex& step, const Controller& controller) {
    // This test comes before the action is used, and it also refuses a powerup that is no longer
    // available.
    if (std::ranges::count(GetAvailableMindActions(), step.mindAction) == 0) {
        return false;
    }
    const MindBoard now = MindBoardFrom(controller, *player->board);
    std::vector<MoveIndex> choices;
    step.mindAction->GetMovePossibilityIndexes(now, choices);
    return !step.mindAction->IsExhausted(now) && std::ranges::count(choices, step.moveChoice) > 0;
}

bool Mind::IsPossibleMove(Ref<Move> move, const MoveIndex& choice, const Controller& controller) {
    const MindMove* model = GetMindMove(move);
    if (model == nullptr) {
        return false;
    }
    MindBoard now = MindBoardFrom(controller, *player->board);
    // The step is tried on a model made for this call, so the real board does not change.
    return now.Apply({model, choice});
}

bool Mind::IsPossiblePowerup(Ref<Powerup> powerup, const MoveIndex& choice, const Controller& controller) {
    const MindPowerup* model = GetMindPowerup(powerup);
    if (model == nullptr) {
        return false;
    }
    MindBoard now = MindBoardFrom(controller, *player->board);
    return now.Apply({model, choice});
}

Ref<Powerup> Mind::PowerupOf(const MindAction* action) const {
    const auto found = std::ranges::find(mindPowerups, action,
                                         [](const auto& entry) -> const MindAction* { return entry.second.get(); });
    return found == mindPowerups.end() ? nullptr : found->first;
}

void Mind::CarryOut(const MindActionIndex& step, PseudoController& controller) const {
    if (const Ref<Powerup> powerup = PowerupOf(step.mindAction)) {
        controller.UsePowerup(*powerup, step.moveChoice);
        return;
    }
    const auto move =
        std::ranges::find(mindMoves, step.mindAction, [](const auto& entry) { return entry.second.get(); });
    // A step is matched by address, so one kept from before LearnRules no longer belongs to any
    // model here.
    if (move == mindMoves.end()) {
        throw std::logic_error("The step " + step.ToString() + " is of no move that this mind has modelled");
    }
    controller.MakeMove(move->first, step.moveChoice);
}

std::vector<const MindAction*> Mind::GetAvailableMindActions() {
    std::vector<const MindAction*> actions;
    for (const Ref<Move>& move : player->board->moveManager->Moves()) {
        actions.push_back(GetMindMove(move));
    }
    if (usePowerups && player->powerupStack) {
        for (const Ref<Powerup>& powerup : player->powerupStack->powerups) {
            if (powerup && powerup->available) {
                actions.push_back(GetMindPowerup(powerup));
            }
        }
    }
    // Moves and powerups that have no model gave nullptr. Removing them here means that callers
    // can use each action without a test.
    std::erase(actions, nullptr);
    return actions;
}

const MindMove* Mind::GetMindMove(Ref<Move> move) {
    for (const auto& [real, model] : mindMoves) {
        if (real == move) {
            return model.get();
        }
    }
    const Ref<Sow> sow = move.As<Sow>();
    if (!sow) {
        return nullptr;
    }
    // The model lives behind a unique_ptr, so its address holds while mindMoves grows, as plans
    // require. Balls per slot and active rules are read once, now; later changes reach the model
    // only after LearnRules has cleared it.
    MindMove& model = *mindMoves.emplace_back(move, std::make_unique<MindSow>(sow->BallsPerSlot())).second;
    for (const Ref<Rule>& rule : ruleManager->ActiveRules()) {
        model.AddRule(GetMindRule(rule));
    }
    return &model;
}

const MindPowerup* Mind::GetMindPowerup(Ref<Powerup> powerup) {
    for (const auto& [real, model] : mindPowerups) {
        if (real == powerup) {
            return model.get();
        }
    }
    // A powerup of an unknown kind is stored with an empty model, so it is not examined again.
    return mindPowerups.emplace_back(powerup, MindPowerupOf(*powerup)).second.get();
}

const MindRule* Mind::GetMindRule(Ref<Rule> rule) {
    // The models hold no state, so one of each serves every mind.
    static const MindFreeTurnRule freeTurn;
    static const MindCaptureRule capture;
    if (rule.As<FreeTurnRule>()) {
        return &freeTurn;
    }
    return rule.As<CaptureRule>() ? &capture : nullptr;
}
