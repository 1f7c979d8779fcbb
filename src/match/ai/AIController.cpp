/*
 * Runs the computer's turn as a small state machine driven by turn, proceed and completion events.
 * Play moves it from Idle to Thinking and starts the Think routine, which waits out the delay and
 * hands over to PlayMove. That either carries out one action, ends the turn or starts thinking
 * again. The rest of the plan is kept between actions, until it stops being possible or
 * InterruptPlay drops it.
 */
#include "match/ai/AIController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Profile.h"
#include "match/board/RuleBoardManager.h"

namespace Log = Engine::Log;

ULVARO_REGISTER(AIController);

void AIController::Describe(Engine::TypeBuilder<AIController>& type) {
    type.Base<Controller>()
        .Field("thinkingDelay", &AIController::thinkingDelay)
        .Field("usePowerups", &AIController::usePowerups);
}

// The player, its board and the board's turn and rule managers must be in place by now, and the
// rules must include a VictoryRule.
void AIController::WhenStarted() {
    Turns().AddTurnListener(this);
    player->AddActionCompleteListener(this);
    player->board->ruleManager->GetRule<VictoryRule>()->AddVictoryListener(this);
    GameModeManager::Instance()->AddGameModeListener(this);
    mind.player = player;
}

void AIController::OnGameModeStart(GameMode& /*gameMode*/) {
    // Drops any routine and plan from the previous game before the mind learns the new rules.
    InterruptPlay();
    mind.usePowerups = usePowerups;
    mind.LearnRules(*player->board->ruleManager);
}

TurnBoardManager& AIController::Turns() const {
    return *player->board->turnManager;
}

SkillLevel AIController::GetSkillLevel() const {
    return SkillLevel::GetSkillLevelAt(profile.As<SkillProvider>()->GetSkillLevel());
}

void AIController::OnTurn(Player& /*turnPlayer*/) {
    Log::Info("AI player received turn");
    if (player->HasCurrentTurn()) {
        Play();
    } else {
        // Another side has the turn, so both the running thought and the remaining plan are
        // discarded.
        InterruptPlay();
    }
}

void AIController::OnProceed() {
    Log::Info("AI got proceed. Proceeding..");
    // Each halt registers the listener anew, so it is taken off as soon as it has fired.
    Turns().RemoveProceedListener(this);
    if (player->HasCurrentTurn()) {
        Play();
    }
}

void AIController::Play() {
    // A turn or proceed event that arrives while thinking or acting is ignored, so two Think
    // routines never run side by side.
    if (state == State::Idle) {
        Log::Info("AI has go ahead");
        for (const Engine::Ref<Player>& side : player->board->players) {
            if (side != player) {
                side->DisableSlots();
            }
        }
        state = State::Thinking;
        StartRoutine(Think());
    }
}

void AIController::InterruptPlay() {
    StopAllRoutines();
    // Without this, a controller interrupted during a halt would still be woken when the turns
    // proceed.
    Turns().RemoveProceedListener(this);
    state = State::Idle;
    calculatedMoves.clear();
}

Engine::Routine AIController::Think() {
    co_await Engine::NextFrame();
    Log::Info("AI has play initialized");
    if (YieldToHalt()) {
        co_return;
    }
    // A kept plan is reused only if its next action still fits the board. In that case no search
    // is started, and only the delay passes.
    if (!calculatedMoves.empty() && !mind.IsPossible(calculatedMoves.front(), *this)) {
        calculatedMoves.clear();
    }
    if (calculatedMoves.empty()) {
        // The search works on a snapshot taken here and advances through EachFrame while the
        // routine waits below.
        mind.GenerateMindBoard(*this);
        mind.StartComputingBestMindboards();
        Log::Info("AI has started computing mindboards");
    }
    co_await Engine::Seconds(GetThinkingDelay());
    // Checked a second time because the turns may have been halted during the delay.
    if (YieldToHalt()) {
        Log::Info("AI is halted. Awaiting proceed...");
    } else if (!Turns().nextFramePlayer) {  // Its time may have run out on this very frame.
        Log::Info("AI is not halted. Proceeding...");
        PlayMove();
    } else {
        state = State::Idle;
    }
}

bool AIController::YieldToHalt() {
    if (Turns().IsHalted()) {
        Turns().AddProceedListener(this);
        // OnProceed resumes through Play, which does nothing unless the state is Idle.
        state = State::Idle;
    }
    return Turns().IsHalted();
}

void AIController::PlayMove() {
    if (calculatedMoves.empty()) {
        Log::Info("AI has no planned moves. Calculating moves");
        CalculateMoves();
    }
    // Must come before the branches: Play below would refuse to start while the state is still
    // Thinking, as would a turn event that follows NextTurn.
    state = State::Idle;
    if (calculatedMoves.empty()) {
        Turns().NextTurn();
    } else if (const MindActionIndex action = calculatedMoves.front(); mind.IsPossible(action, *this)) {
        calculatedMoves.erase(calculatedMoves.begin());
        Log::Info("Made move " + action.ToString());
        // Set before the action is carried out, so that a completion reported during the call can
        // return the state to Idle without being overwritten.
        state = State::Acting;
        mind.CarryOut(action, *this);
    } else {
        // The impossible action is still at the front of the plan, so Think clears the plan and
        // searches again.
        Play();  // The board changed while it thought.
    }
}

void AIController::CalculateMoves() {
    // Ends the search wherever it has got to; the choice is made among the boards found so far.
    // With none, the plan stays empty and PlayMove passes the turn.
    mind.StopComputingBestMindboards();
    const SkillLevel skill = GetSkillLevel();
    Log::Info(skill.ToString());
    calculatedMoves = skill.GetMoves(mind.GetBestMindboards());
    std::string line = "Got moves: ";
    for (const MindActionIndex& step : calculatedMoves) {
        line += " -> " + step.ToString();
    }
    Log::Info(line);
}

ULVARO_REGISTER(PseudoRemoteAIController);

void PseudoRemoteAIController::Describe(Engine::TypeBuilder<PseudoRemoteAIController>& type) {
    type.Base<AIController>();
}

float PseudoRemoteAIController::GetThinkingDelay() const {
    // Drawn afresh each time Think waits, so the pace varies from action to action.
    return static_cast<float>(Engine::Random::Integer(1, 3));
}
