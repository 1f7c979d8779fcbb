/*
 * Turns the real board into a rules model, searches that model for ways to play the side's turn,
 * and carries a chosen step back to the real board. Control runs in a fixed order:
 * `GenerateMindBoard` takes the snapshot, `StartComputingBestMindboards` opens the search,
 * `UpdateMind` advances it by a slice, and `StopComputingBestMindboards` hands over the sorted
 * plans. Steps name their action by a raw pointer to a model that the mind owns, so the two caches
 * of real object and model serve both to build steps and to translate them back.
 */
#include "match/board/Mind.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "match/board/Board.h"
#include "match/board/MoveBoardManager.h"
#include "match/board/MoveIndex.h"
#include "match/board/Player.h"
#include "match/board/PowerupStack.h"
#include "match/board/PseudoController.h"
#include "match/board/RuleBoardManager.h"

using Engine::Ref;

MindBoard MindBoardFrom(const Controller& controller, const Board& board) {
    return ModelOf(board, *controller.player);
}

// The models go last because the plans and the search refer to them by pointer. Clearing them is
// what makes new rules count, since a cached move model keeps the rules it learned when it was
// built. The snapshot, `player` and `usePowerups` stay as they were.
void Mind::LearnRules(RuleBoardManager& manager) {
    ruleManager = manager;
    computing = false;
    bestMindBoards.clear();
    search = {};
    mindMoves.clear();
    mindPowerups.clear();
}

void Mind::GenerateMindBoard(const Controller& controller) {
    currentMindBoard = MindBoardFrom(controller, *player->board);
}

// Needs a snapshot from `GenerateMindBoard` first; without one, `value()` throws. The ranked list
// stays empty until the search is stopped, so `RateScore` gives 0 in the meantime.
void Mind::StartComputingBestMindboards() {
    computing = true;
    computeIteration = 0;
    bestMindBoards.clear();
    search.Start(currentMindBoard.value(), GetAvailableMindActions());
}

void Mind::UpdateMind() {
    if (!computing) {
        return;
    }
    // The actions are gathered again for each slice, but the caches return the same model pointers
    // for the same moves and powerups, so steps from earlier slices still match.
    computing = search.Continue(GetAvailableMindActions());
    Engine::Log::Info(Engine::Format("MindBoards {} after iteration {}", search.PlanCount(), ++computeIteration));
    if (!computing) {
        Engine::Log::Info(Engine::Format("Finished with {} results, predicted result was 0", search.PlanCount()));
    }
}

void Mind::StopComputingBestMindboards() {
    bestMindBoards = search.SortedPlans();
    computing = false;
}

std::vector<MindActionIndex> Mind::GetBestMoves() const {
    std::vector<MindActionIndex> moves;
    moves.reserve(bestMindBoards.size());
    for (const MindBoard* plan : bestMindBoards) {
        // The result runs parallel to the ranked plans, so a first step that several plans share
        // is listed as often. A plan with no step makes `at` throw.
        moves.push_back(plan->Moves().at(0));
    }
    return moves;
}

// Equal scores share the place of the first plan that has them. With plans of 10, 10, 8 and 5, a
// score of 8 is found at index 2: its place is 1 - 2/4 = 0.5, and the result is 0.5 + 0.5 * 2/100
// = 0.51. The best score returns its place of 1 without the division, which also covers a best of
// 0.
float Mind::RateScore(int score) const {
    const auto reached = std::ranges::find(bestMindBoards, score, &MindBoard::GetScore);
    if (reached == bestMindBoards.end()) {
        return 0;
    }
    const float place =
        1 - static_cast<float>(reached - bestMindBoards.begin()) / static_cast<float>(bestMindBoards.size());
    const int best = bestMindBoards.front()->GetScore();
    return score == best ? place
                         : place + (1 - place) * static_cast<float>(best - score) / static_cast<float>(best * best);
}

bool Mind::IsPossible(const MindActionIndex& step, const Controller& controller) {
    // Compares model pointers, so a powerup that is no longer available fails here before the
    // board is asked.
    if (std::ranges::count(GetAvailableMindActions(), step.mindAction) == 0) {
        return false;
    }
    return MindBoardFrom(controller, *player->board).Allows(step);
}

bool Mind::IsPossibleMove(Ref<Move> move, const MoveIndex& choice, const Controller& controller) {
    const MindMove* model = GetMindMove(move);
    return model != nullptr && MindBoardFrom(controller, *player->board).Allows({model, choice});
}

bool Mind::IsPossiblePowerup(Ref<Powerup> powerup, const MoveIndex& choice, const Controller& controller) {
    const MindPowerup* model = GetMindPowerup(powerup);
    return model != nullptr && MindBoardFrom(controller, *player->board).Allows({model, choice});
}

Ref<Powerup> Mind::PowerupOf(const MindAction* action) const {
    const auto found = std::ranges::find(mindPowerups, action,
                                         [](const auto& entry) -> const MindAction* { return entry.second.get(); });
    return found == mindPowerups.end() ? nullptr : found->first;
}

void Mind::CarryOut(const MindActionIndex& step, PseudoController& controller) const {
    // Only looks models up and builds none, so the step must come from this mind and from after
    // its last `LearnRules`. A model found in neither cache throws.
    if (const Ref<Powerup> powerup = PowerupOf(step.mindAction)) {
        controller.UsePowerup(*powerup, step.moveChoice);
        return;
    }
    const auto move =
        std::ranges::find(mindMoves, step.mindAction, [](const auto& entry) { return entry.second.get(); });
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
    // Moves and powerups without a model came in as null; the search gets only real models.
    std::erase(actions, nullptr);
    return actions;
}

// The model lives on the heap, so the returned pointer survives growth of the vector and lasts
// until `LearnRules`. A move without a model is not cached and is asked again on the next call.
const MindMove* Mind::GetMindMove(Ref<Move> move) {
    for (const auto& [real, model] : mindMoves) {
        if (real == move) {
            return model.get();
        }
    }
    std::unique_ptr<MindMove> model = move->Model(ruleManager.Get());
    return model ? mindMoves.emplace_back(move, std::move(model)).second.get() : nullptr;
}

const MindPowerup* Mind::GetMindPowerup(Ref<Powerup> powerup) {
    for (const auto& [real, model] : mindPowerups) {
        if (real == powerup) {
            return model.get();
        }
    }
    // Unlike for moves, a null model is stored too, so a powerup without one is converted only
    // once.
    return mindPowerups.emplace_back(powerup, MindPowerupOf(*powerup)).second.get();
}
