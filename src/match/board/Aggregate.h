#pragma once

#include "match/board/Ball.h"
#include "match/modes/Recyclable.h"

class MathMovement;

/// A place that holds stones: a pit, a store or the sowing hand. It gives each arriving stone the most open spot of its
/// rectangle, sends stones on one by one, and reports what leaves and what lands.
///
/// A stone counts as its target's from the moment it takes off.
class Aggregate : public Engine::Component, public Recyclable, public Ball::MoveCompleteListener {
public:
    using Balls = std::vector<Engine::Ref<Ball>>;

    /// One stone has left.
    struct TransferBallCompleteListener {
        virtual ~TransferBallCompleteListener() = default;
        virtual void OnTransferBallComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Balls& balls) = 0;
    };

    /// One stone has landed. The sender may be gone by then.
    struct ReceiveBallCompleteListener {
        virtual ~ReceiveBallCompleteListener() = default;
        virtual void OnReceiveBallComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Balls& balls) = 0;
    };

    /// The last stone of a group has left.
    struct TransferBallsCompleteListener {
        virtual ~TransferBallsCompleteListener() = default;
        virtual void OnTransferBallsComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Balls& balls) = 0;
    };

    /// The last stone of a group has landed, even if an earlier one is still in the air.
    struct ReceiveBallsCompleteListener {
        virtual ~ReceiveBallsCompleteListener() = default;
        virtual void OnReceiveBallsComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Balls& balls) = 0;
    };

    struct BallDestroyListener {
        virtual ~BallDestroyListener() = default;
        virtual void OnBallDestroy(Ball& ball) = 0;
    };

    struct BallDestroyFinishedListener {
        virtual ~BallDestroyFinishedListener() = default;
        virtual void OnBallDestroyFinished(int amount) = 0;
    };

    struct ChildrenChangeListener {
        virtual ~ChildrenChangeListener() = default;
        virtual void OnChildrenChange() = 0;
    };

    static void Describe(Engine::TypeBuilder<Aggregate>& type);

    void AddTransferBallCompleteListener(Engine::Ref<TransferBallCompleteListener> listener) {
        TransferBallCompleteListeners.Add(listener);
    }
    void RemoveTransferBallCompleteListener(Engine::Ref<TransferBallCompleteListener> listener) {
        TransferBallCompleteListeners.Remove(listener);
    }
    void AddReceiveBallCompleteListener(Engine::Ref<ReceiveBallCompleteListener> listener) {
        ReceiveBallCompleteListeners.Add(listener);
    }
    void RemoveReceiveBallCompleteListener(Engine::Ref<ReceiveBallCompleteListener> listener) {
        ReceiveBallCompleteListeners.Remove(listener);
    }
    void AddTransferBallsCompleteListener(Engine::Ref<TransferBallsCompleteListener> listener) {
        TransferBallsCompleteListeners.Add(listener);
    }
    void RemoveTransferBallsCompleteListener(Engine::Ref<TransferBallsCompleteListener> listener) {
        TransferBallsCompleteListeners.Remove(listener);
    }
    void AddReceiveBallsCompleteListener(Engine::Ref<ReceiveBallsCompleteListener> listener) {
        ReceiveBallsCompleteListeners.Add(listener);
    }
    void RemoveReceiveBallsCompleteListener(Engine::Ref<ReceiveBallsCompleteListener> listener) {
        ReceiveBallsCompleteListeners.Remove(listener);
    }
    void AddBallDestroyListener(Engine::Ref<BallDestroyListener> listener) { BallDestroyListeners.Add(listener); }
    void RemoveBallDestroyListener(Engine::Ref<BallDestroyListener> listener) { BallDestroyListeners.Remove(listener); }
    void AddBallDestroyFinishedListener(Engine::Ref<BallDestroyFinishedListener> listener) {
        BallDestroyFinishedListeners.Add(listener);
    }
    void RemoveBallDestroyFinishedListener(Engine::Ref<BallDestroyFinishedListener> listener) {
        BallDestroyFinishedListeners.Remove(listener);
    }
    void AddChildrenChangeListener(Engine::Ref<ChildrenChangeListener> listener) {
        ChildrenChangeListeners.Add(listener);
    }
    void RemoveChildrenChangeListener(Engine::Ref<ChildrenChangeListener> listener) {
        ChildrenChangeListeners.Remove(listener);
    }

    int GetNumberOfBalls() const { return static_cast<int>(balls.size()); }
    /// Oldest first.
    Balls GetBalls() const { return balls; }
    /// The newest ones, as many as there are up to `amount`.
    Balls GetBalls(int amount) const;

    void AddBalls(const Balls& newBalls);
    /// The best of some random spots, in local space.
    Engine::Vec3 GetNextPosition() const;
    /// Every stone now here will fly this way.
    void SetMovement(Engine::Ref<MathMovement> movement) const;

    /// Back to the pool, unseen and untold.
    void RemoveBall(Engine::Ref<Ball> ball);
    void RemoveBalls(int ballAmount);
    void DestroyBall(Engine::Ref<Ball> ball);
    void DestroyBalls(int ballAmount);
    /// Spreads the destruction over `time`, then tells the destroy-finished listeners; at once if there are no stones.
    void DestroyBalls(int ballAmount, float time);

    /// The first stone leaves on the next frame, and the others `transferDelay` apart. An empty group is never
    /// reported.
    void TransferToAggregate(Aggregate& target, const Balls& group, float transferDelay);
    void TransferToAggregate(Aggregate& target, Ball& ball, float transferDelay) {
        TransferToAggregate(target, Balls{ball}, transferDelay);
    }
    /// At once, and the stones fly over from where they lie.
    void HandOver(Aggregate& target, const Balls& group);
    void StartReceivingBalls(const Balls& group) { receivingBalls.push_back(group); }
    void ListenForBallsFrom(Aggregate& from, const Balls& group);

    void OnRecycle() override;

private:
    struct Awaited {
        Engine::Ref<Aggregate> from;
        Engine::Ref<Ball> ball;
    };

    void WhenCreated() override;
    void WhenChildrenChanged() override;
    void OnMoveComplete(Ball& ball) override;
    Engine::Routine Send(Engine::Ref<Aggregate> target, Engine::Ref<Ball> ball, float delay);
    Engine::Routine DestroyInTurn(Balls doomed, float time);

    Engine::Listeners<TransferBallCompleteListener> TransferBallCompleteListeners;
    Engine::Listeners<ReceiveBallCompleteListener> ReceiveBallCompleteListeners;
    Engine::Listeners<TransferBallsCompleteListener> TransferBallsCompleteListeners;
    Engine::Listeners<ReceiveBallsCompleteListener> ReceiveBallsCompleteListeners;
    Engine::Listeners<BallDestroyListener> BallDestroyListeners;
    Engine::Listeners<BallDestroyFinishedListener> BallDestroyFinishedListeners;
    Engine::Listeners<ChildrenChangeListener> ChildrenChangeListeners;
    /// Kept free along every edge.
    float inset = 10;
    /// How many spots are tried for each stone.
    int isolationIterations = 20;
    Balls balls;
    std::vector<Balls> transferringBalls;
    std::vector<Balls> receivingBalls;
    std::vector<Awaited> listeningBalls;
};
