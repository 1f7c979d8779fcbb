#pragma once

#include <optional>

#include "engine/base/Listeners.h"
#include "match/ai/MindSearch.h"
#include "match/board/MindPowerup.h"
#include "rules/MindSow.h"

class Board;
class Controller;
class Move;
class Player;
class PseudoController;
class Rule;
class RuleBoardManager;

/// The model of the live board, planned for the controller's side.
MindBoard MindBoardFrom(const Controller& controller, const Board& board);

/// The planner of one side. It copies the real board, has a `MindSearch` list every way to play the turn, a slice each
/// frame, and ranks those plans by the stones they bring to the store. It sees only its own turn.
class Mind {
public:
    struct ComputeCompletedListener {
        virtual ~ComputeCompletedListener() = default;
        virtual void OnComputeCompleted() = 0;
    };

    void AddComputeCompletedListener(Engine::Ref<ComputeCompletedListener> listener) {
        ComputeCompletedListeners.Add(listener);
    }
    void RemoveComputeCompletedListener(Engine::Ref<ComputeCompletedListener> listener) {
        ComputeCompletedListeners.Remove(listener);
    }
    void TriggerComputeCompletedListeners() const {
        ComputeCompletedListeners.Trigger(&ComputeCompletedListener::OnComputeCompleted);
    }

    /// Moves will learn the rules that are active when they are next modelled. It ends all earlier plans.
    void LearnRules(RuleBoardManager& manager);
    void GenerateMindBoard(const Controller& controller);
    bool HasMindBoard() const { return currentMindBoard.has_value(); }

    void StartComputingBestMindboards();
    /// For the owner to call every frame.
    void UpdateMind();
    /// Sorts what has been found so far. The owner always stops a search, even a finished one, before reading it.
    void StopComputingBestMindboards();
    bool IsComputing() const { return computing; }

    const std::vector<const MindBoard*>& GetBestMindboards() const { return bestMindBoards; }
    /// The first step of each plan.
    std::vector<MindActionIndex> GetBestMoves() const;
    /// From 1 for the best store count that was possible, to 0 for one that no plan reaches.
    float RateScore(int score) const;
    /// Whether a planned step can still be taken on the real board.
    bool IsPossible(const MindActionIndex& step, const Controller& controller);
    /// Whether the controller's side may make the move at that pit on the real board now, as the rules model sees
    /// it: false for a move it has no model of, and for a pit that the move does not offer that side.
    bool IsPossibleMove(Engine::Ref<Move> move, const MoveIndex& choice, const Controller& controller);
    /// The same for a powerup of the side's stack aimed at a pit: false where it has no model, the side cannot pay
    /// for it, or the pit is none that it may be aimed at.
    bool IsPossiblePowerup(Engine::Ref<Powerup> powerup, const MoveIndex& choice, const Controller& controller);
    /// The real powerup that a planned step's model stands for; none for a move.
    Engine::Ref<Powerup> PowerupOf(const MindAction* action) const;
    /// Takes a planned step on the real board, with the move or powerup that its model stands for.
    void CarryOut(const MindActionIndex& step, PseudoController& controller) const;

    bool usePowerups = false;
    Engine::Ref<Player> player;

private:
    std::vector<const MindAction*> GetAvailableMindActions();
    /// These are null for what the mind has no model of.
    const MindMove* GetMindMove(Engine::Ref<Move> move);
    const MindPowerup* GetMindPowerup(Engine::Ref<Powerup> powerup);

    Engine::Listeners<ComputeCompletedListener> ComputeCompletedListeners;
    Engine::Ref<RuleBoardManager> ruleManager;
    std::vector<std::pair<Engine::Ref<Move>, std::unique_ptr<MindMove>>> mindMoves;
    std::vector<std::pair<Engine::Ref<Powerup>, std::unique_ptr<MindPowerup>>> mindPowerups;
    std::optional<MindBoard> currentMindBoard;
    MindSearch search;
    std::vector<const MindBoard*> bestMindBoards;
    bool computing = false;
    int computeIteration = 0;
};
