#pragma once

#include "match/board/Slot.h"

/// The sowing hand. It lifts the stones of a pit and flies from slot to slot on the walk of the rules model, dropping
/// one into each and passing over the other sides' stores. It finishes one slot past the last drop, which gives that
/// stone time to fall.
class Distributor : public Engine::Component, public Mover::MoverComponent {
public:
    struct DistributionListener {
        virtual ~DistributionListener() = default;
        virtual void OnDistributedToSlot(Slot& slot) = 0;
        virtual void OnDistributionComplete(Slot& lastSlot) = 0;
    };

    static void Describe(Engine::TypeBuilder<Distributor>& type);

    void AddDistributionListener(Engine::Ref<DistributionListener> listener) { DistributionListeners.Append(listener); }
    void RemoveDistributionListener(Engine::Ref<DistributionListener> listener) {
        DistributionListeners.Remove(listener);
    }

    void Distribute(Slot& fromSlot, Player& player);
    void GoToSlot(const Slot& slot);
    void ProvideBallsTo(const Slot& slot) { GoToSlot(slot); }
    /// Where the hand hovers over a slot, in its parent's space.
    Engine::Vec3 GetDistributorLocation(const Slot& slot) const;

    int ballsPerSlot = 1;
    Engine::Ref<MathMovement> drop;

private:
    void WhenCreated() override;
    void EachFixedStep() override;
    void OnMoveStart() override {}
    void OnMoveComplete() override { StartRoutine(Arrive()); }
    Engine::Routine Arrive();
    bool IsReadyToDrop() const;
    void Drop();
    void MoveOn();

    Engine::Listeners<DistributionListener> DistributionListeners;
    float distributorOffset = 100;
    /// Degrees a fixed step.
    float rotationRate = 1;
    Engine::Ref<Mover> mover;
    Engine::Ref<Aggregate> aggregate;
    Engine::Ref<Player> distributingPlayer;
    /// Those not dropped yet, lifted or not.
    Aggregate::Balls distributingBalls;
    Engine::Ref<Slot> currentSlot;
    Engine::Ref<Tamsel::Effect> distributionEffect;
};
