/*
 * Keeps the stones of one holder and passes them on to others. A transfer records its group with
 * both sender and target, then runs one routine for each stone, which moves it over, reports the
 * departure and has the target wait for the landing. The landing comes back through the stone's
 * listener, and a group is done once its last stone has left or landed. `balls` stays in order of
 * arrival, which the calls that take an amount rely on.
 */
#include "match/board/Aggregate.h"

#include <limits>

#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "ui/framework/Movement.h"

using Engine::Ref;
using Engine::Vec3;

namespace {

/// Takes out and returns the groups that end with this stone.
std::vector<Aggregate::Balls> TakeGroupsEndingWith(std::vector<Aggregate::Balls>& groups, Ref<Ball> ball) {
    // A group is known by its last stone alone: of A, B and C, only C takes the group out. Empty
    // groups are ruled out first, as they have no last stone to read.
    const auto endsWithBall = [&](const Aggregate::Balls& group) { return !group.empty() && group.back() == ball; };
    std::vector<Aggregate::Balls> taken;
    std::ranges::copy_if(groups, std::back_inserter(taken), endsWithBall);
    std::erase_if(groups, endsWithBall);
    return taken;
}

}  // namespace

ULVARO_REGISTER(Aggregate);

void Aggregate::Describe(Engine::TypeBuilder<Aggregate>& type) {
    type.Field("inset", &Aggregate::inset)
        .Field("isolationIterations", &Aggregate::isolationIterations, Engine::AtLeast{1});
}

void Aggregate::WhenCreated() {
    balls = GetNode().FindAllBelow<Ball>();
}

void Aggregate::WhenChildrenChanged() {
    ChildrenChangeListeners.Trigger(&ChildrenChangeListener::OnChildrenChange);
}

Aggregate::Balls Aggregate::GetBalls(int amount) const {
    // Of five stones, 3 gives the last three, 8 gives all five and -1 gives none.
    return {balls.end() - std::clamp(amount, 0, GetNumberOfBalls()), balls.end()};
}

void Aggregate::AddBalls(const Balls& newBalls) {
    for (const Ref<Ball>& ball : newBalls) {
        ball->GetNode().SetParent(GetNode(), Engine::Keep::World);
        ball->MoveTo(GetNode().LocalToWorld().Point(GetNextPosition()));
        // Added only after its spot is chosen, so a stone does not avoid its own old target, while
        // the next one in the batch does avoid this one.
        balls.push_back(ball);
    }
}

Vec3 Aggregate::GetNextPosition() const {
    const Engine::Area area = GetNode().GetRect()->LocalArea();
    std::vector<Vec3> occupied;
    for (const Ref<Ball>& ball : balls) {
        // Where a stone is heading counts, not where it is, so stones still in flight keep their
        // spots.
        occupied.push_back(ball->mover->LocalTarget());
    }
    Vec3 best;
    // Lower than a real distance, so the first candidate is taken even if it lies right on a
    // stone. Without stones all candidates tie at the maximum, and the first one stays.
    float bestDistance = -1;
    for (int i = 0; i < isolationIterations; ++i) {
        const Vec3 candidate{Engine::Random::Real(area.min.x + inset, area.max.x - inset),
                             Engine::Random::Real(area.min.y + inset, area.max.y - inset), 0};
        float distance = std::numeric_limits<float>::max();
        for (const Vec3& spot : occupied) {
            distance = std::min(distance, Distance(candidate, spot));
        }
        if (distance > bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

void Aggregate::SetMovement(Ref<MathMovement> movement) const {
    for (const Ref<Ball>& ball : balls) {
        ball->mover->SetMovement(movement);
    }
}

void Aggregate::RemoveBall(Ref<Ball> ball) {
    std::erase(balls, ball);
    Zezideda::Pooler::Destroy(ball->GetNode());
}

void Aggregate::RemoveBalls(int ballAmount) {
    // GetBalls returns a copy, so RemoveBall can erase from `balls` during the loop.
    for (const Ref<Ball>& ball : GetBalls(ballAmount)) {
        RemoveBall(ball);
    }
}

void Aggregate::DestroyBall(Ref<Ball> ball) {
    // A stone that has left in the meantime is skipped. Listeners hear of the others before they
    // go back to the pool.
    if (std::erase(balls, ball) > 0) {
        BallDestroyListeners.Trigger(&BallDestroyListener::OnBallDestroy, *ball);
        ball->Die();
    }
}

void Aggregate::DestroyBalls(int ballAmount) {
    for (const Ref<Ball>& ball : GetBalls(ballAmount)) {
        DestroyBall(ball);
    }
}

void Aggregate::DestroyBalls(int ballAmount, float time) {
    StartRoutine(DestroyInTurn(GetBalls(ballAmount), time));
}

// Four stones over 2 seconds go at 0, 0.5, 1 and 1.5, and the end is told at 2. The amount told is
// the number picked at the start, even if some stones had left before their turn.
Engine::Routine Aggregate::DestroyInTurn(Balls doomed, float time) {
    for (const Ref<Ball>& ball : doomed) {
        DestroyBall(ball);
        co_await Engine::Seconds(time / static_cast<float>(doomed.size()));
    }
    BallDestroyFinishedListeners.Trigger(&BallDestroyFinishedListener::OnBallDestroyFinished,
                                         static_cast<int>(doomed.size()));
}

void Aggregate::TransferToAggregate(Aggregate& target, const Balls& group, float transferDelay) {
    if (group.empty()) {
        return;
    }
    transferringBalls.push_back(group);
    target.StartReceivingBalls(group);
    for (std::size_t i = 0; i < group.size(); ++i) {
        // With a delay of 0.2, three stones wait 0, 0.2 and 0.4 seconds after the next frame, so
        // the group's last stone leaves last.
        StartRoutine(Send(target, group[i], static_cast<float>(i) * transferDelay));
    }
}

// No group is recorded and no landing awaited, so the transfer and receive listeners are not told.
void Aggregate::HandOver(Aggregate& target, const Balls& group) {
    for (const Ref<Ball>& ball : group) {
        std::erase(balls, ball);
    }
    target.AddBalls(group);
}

Engine::Routine Aggregate::Send(Ref<Aggregate> target, Ref<Ball> ball, float delay) {
    co_await Engine::NextFrame();
    if (delay > 0) {
        co_await Engine::Seconds(delay);
    }
    const Balls one(1, ball);
    std::erase(balls, ball);
    target->AddBalls(one);
    TransferBallCompleteListeners.Trigger(&TransferBallCompleteListener::OnTransferBallComplete, this, *target, one);
    target->ListenForBallsFrom(*this, one);
    for (const Balls& group : TakeGroupsEndingWith(transferringBalls, ball)) {
        TransferBallsCompleteListeners.Trigger(&TransferBallsCompleteListener::OnTransferBallsComplete, this, *target,
                                               group);
    }
}

void Aggregate::ListenForBallsFrom(Aggregate& from, const Balls& group) {
    for (const Ref<Ball>& ball : group) {
        // A stone that was destroyed or sent on in mid-flight never landed, and the pool hands it out again.
        std::erase_if(listeningBalls, [&](const Awaited& awaited) { return awaited.ball == ball; });
        listeningBalls.push_back({from, ball});
        ball->AddMoveCompleteListener(this);
    }
}

void Aggregate::OnMoveComplete(Ball& ball) {
    ball.RemoveMoveCompleteListener(this);
    const auto awaited = std::ranges::find(listeningBalls, Ref(ball), &Awaited::ball);
    if (awaited == listeningBalls.end()) {
        return;
    }
    // Copied out first, as the erase invalidates the iterator.
    const Ref<Aggregate> from = awaited->from;
    listeningBalls.erase(awaited);
    ReceiveBallCompleteListeners.Trigger(&ReceiveBallCompleteListener::OnReceiveBallComplete, from, *this, Balls{ball});
    for (const Balls& group : TakeGroupsEndingWith(receivingBalls, ball)) {
        ReceiveBallsCompleteListeners.Trigger(&ReceiveBallsCompleteListener::OnReceiveBallsComplete, from, *this,
                                              group);
    }
}

void Aggregate::OnRecycle() {
    // Comes first, so that no pending send or timed destruction goes on with stones that are back
    // in the pool.
    StopAllRoutines();
    RemoveBalls(GetNumberOfBalls());
    transferringBalls.clear();
    receivingBalls.clear();
    listeningBalls.clear();
}
