#pragma once

#include "match/ai/SkillLevel.h"
#include "match/board/GameModeManager.h"
#include "match/board/Mind.h"
#include "match/board/PseudoController.h"
#include "match/board/VictoryRule.h"

/// The computer opponent. On its turn it searches while it seems to think, picks a plan by its skill, and then carries
/// the plan out, one action at each turn start.
class AIController : public PseudoController,
                     public TurnBoardManager::TurnListener,
                     public TurnBoardManager::ProceedListener,
                     public Player::ActionCompleteListener,
                     public Recyclable,
                     public VictoryRule::VictoryListener,
                     public GameModeManager::GameModeListener {
public:
    enum class State { Idle, Thinking, Acting };

    static void Describe(Engine::TypeBuilder<AIController>& type);

    State GetState() const { return state; }
    /// Its profile's.
    virtual SkillLevel GetSkillLevel() const;
    virtual float GetThinkingDelay() const { return thinkingDelay; }

    void OnRecycle() override { InterruptPlay(); }

private:
    void WhenStarted() override;
    void EachFrame() override { mind.UpdateMind(); }
    void OnTurn(Player& turnPlayer) override;
    void OnProceed() override;
    void OnActionComplete(PlayerActionIndex /*actionIndex*/) override { state = State::Idle; }
    void OnVictory(Player& /*victor*/, VictoryRule::VictoryType /*victoryType*/) override { InterruptPlay(); }
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override { InterruptPlay(); }

    TurnBoardManager& Turns() const;
    void Play();
    void InterruptPlay();
    Engine::Routine Think();
    /// When the turns are halted, goes idle until they proceed.
    bool YieldToHalt();
    void PlayMove();
    void CalculateMoves();

    float thinkingDelay = 1;
    bool usePowerups = true;
    Mind mind;
    /// What is left of the chosen plan.
    std::vector<MindActionIndex> calculatedMoves;
    State state = State::Idle;
};

/// The computer standing in for an online opponent: at its strongest, and taking a person's time over each action.
class PseudoRemoteAIController : public AIController {
public:
    static void Describe(Engine::TypeBuilder<PseudoRemoteAIController>& type);

    SkillLevel GetSkillLevel() const override { return SkillLevel::Hard(); }
    /// 1 or 2 seconds.
    float GetThinkingDelay() const override;
};
