#pragma once

#include "match/board/Rule.h"
#include "match/board/Slot.h"
#include "match/board/TurnBoardManager.h"

/// When the last stone falls into an empty pit of the mover and the facing pit holds stones, all of them fly into the
/// mover's store. It holds the turn from the start of every sowing until it has decided, or the stones have landed.
class CaptureRule : public Rule,
                    public RankableRule,
                    public Move::MoveCompleteListener,
                    public Aggregate::ReceiveBallsCompleteListener,
                    public Aggregate::ReceiveBallCompleteListener,
                    public TurnBoardManager::Halter,
                    public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<CaptureRule>& type);

    const MindRule* Model() const override;
    void MoveMade(Move& move) override;
    float RankPoints() const override { return baseRankPoints + rankPointsPerBall * static_cast<float>(ballsCaptured); }
    Engine::Ref<Engine::Rect> RankPointsSource() const override { return rankPointsSource; }
    void OnRecycle() override;

    /// In the latest capture, the mover's own stone included.
    int ballsCaptured = 0;

private:
    static bool IsCapture(const MoveResults& moveResults);

    void OnMoveComplete(const MoveResults& moveResults) override;
    void OnReceiveBallComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Aggregate::Balls& balls) override;
    void OnReceiveBallsComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Aggregate::Balls& balls) override;
    void Capture(Player& mover, const Slot& lastPit);
    void SendToStore(const Slot& pit, Engine::Ref<Tamsel::Effect> effect, Engine::Ref<Engine::Node> trailTarget = {});
    void StopListening();

    Engine::Ref<MathMovement> movement;
    /// Shown on the facing pit, on the mover's pit, and on the store.
    Engine::Ref<Tamsel::Effect> capturee;
    Engine::Ref<Tamsel::Effect> capturer;
    Engine::Ref<Tamsel::Effect> storeEffect;
    Engine::Ref<Engine::Clip> boardAnimation;
    float baseRankPoints = 0;
    float rankPointsPerBall = 0;
    std::vector<Engine::Ref<Aggregate>> slotsToReceiveFrom;
    /// The mover, while a capture runs.
    Engine::Ref<Player> disabledPlayer;
    Engine::Ref<Engine::Rect> rankPointsSource;
};
