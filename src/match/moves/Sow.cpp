/*
 * Carries out a sowing move by making a hand for it and listening to that hand. InitiateMove
 * prepares the hand and sets it going; each slot it drops into is recorded as moved, and its
 * completion completes the move.
 */
#include "match/moves/Sow.h"

#include "engine/reflection/Reflect.h"
#include "match/board/BoardEffects.h"
#include "match/board/Player.h"
#include "rules/MindSow.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Movement.h"

ULVARO_REGISTER(Sow);

void Sow::Describe(Engine::TypeBuilder<Sow>& type) {
    type.Field("pickEffect", &Sow::pickEffect)
        .Field("distributor", &Sow::distributor)
        .Field("pick", &Sow::pick)
        .Field("drop", &Sow::drop);
}

std::unique_ptr<MindMove> Sow::MakeModel() const {
    // The rules model gets the same number of stones per drop as the hand, so that both sow alike.
    return std::make_unique<MindSow>(BallsPerSlot());
}

void Sow::InitiateMove(Player& player, Slot& slot) {
    moveTrigger = {player, slot};
    distributorInstance = Engine::Instantiate(*distributor, GetNode());
    distributorInstance->GetNode().SetActive(true);
    distributorInstance->AddDistributionListener(this);
    distributorInstance->drop = drop;
    slot.aggregate->SetMovement(pick);
    // The listener and both flights are set before this call, since it starts the transfer out of
    // the pit and the hand's first flight.
    distributorInstance->Distribute(slot, player);
    ShowPickEffect();
}

void Sow::ShowPickEffect() const {
    const Slot& slot = *moveTrigger.initiatingSlot;
    const Aggregate::Balls balls = slot.aggregate->GetBalls();
    // A single stone is followed itself; otherwise the effect follows the hand.
    Engine::Node& followed = balls.size() == 1 ? balls.front()->GetNode() : distributorInstance->GetNode();
    ShowOnSlot(pickEffect, slot, *moveTrigger.initiatingPlayer, followed);
}

void Sow::OnRecycle() {
    Move::OnRecycle();
    // There can be more than one hand, as a finished one lingers before it is destroyed. Each is
    // removed at once, so none reaches into the next game.
    for (const Engine::Ref<Distributor>& hand : GetNode().FindAllBelow<Distributor>(Engine::Include::Inactive)) {
        hand->GetNode().Find<Aggregate>()->OnRecycle();
        Engine::DestroyNow(hand->GetNode());
    }
}
