#pragma once

#include "match/board/Move.h"
#include "match/moves/Distributor.h"

/// The move of mancala: all the stones of one pit are sown into the slots that follow it, by a hand made for the move.
class Sow : public Move, public Distributor::DistributionListener {
public:
    static void Describe(Engine::TypeBuilder<Sow>& type);

    int BallsPerSlot() const { return distributor->ballsPerSlot; }
    void OnRecycle() override;

private:
    void InitiateMove(Player& player, Slot& slot) override;
    std::unique_ptr<MindMove> MakeModel() const override;
    void OnDistributedToSlot(Slot& slot) override { AddMovedSlot(slot); }
    void OnDistributionComplete(Slot& /*lastSlot*/) override { MoveComplete(); }
    void ShowPickEffect() const;

    Engine::Ref<Tamsel::Effect> pickEffect;
    Engine::Ref<Distributor> distributor;
    /// The stones' flights into the hand and out of it.
    Engine::Ref<MathMovement> pick;
    Engine::Ref<MathMovement> drop;
    Engine::Ref<Distributor> distributorInstance;
    MoveTrigger moveTrigger;
};
