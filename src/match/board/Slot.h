#pragma once

#include "match/board/Aggregate.h"

namespace Engine {
class RichText;
}

class Player;

/// Who moves, and from which pit.
struct MoveTrigger {
    Engine::Ref<Player> initiatingPlayer;
    Engine::Ref<Slot> initiatingSlot;
};

/// Handles the selection of a pit: the pit itself, or a powerup while it is being aimed.
struct ISlotSelected {
    virtual ~ISlotSelected() = default;
    virtual void SlotSelected(Slot& slot) = 0;
};

/// One hole of the board. It has a holder of stones and a label with their number below it, turns a tap into a
/// selection, and knows its neighbours.
class Slot : public Engine::Component,
             public Aggregate::TransferBallCompleteListener,
             public Aggregate::ReceiveBallCompleteListener,
             public ISlotSelected,
             public Recyclable {
public:
    /// The number of stones was set from outside a move.
    struct SlotUpdatedListener {
        virtual ~SlotUpdatedListener() = default;
        virtual void OnSlotUpdated() = 0;
    };

    static void Describe(Engine::TypeBuilder<Slot>& type);

    void AddSlotUpdatedListener(Engine::Ref<SlotUpdatedListener> listener) { SlotUpdatedListeners.Add(listener); }
    void RemoveSlotUpdatedListener(Engine::Ref<SlotUpdatedListener> listener) { SlotUpdatedListeners.Remove(listener); }
    void TriggerSlotUpdatedListeners() const { SlotUpdatedListeners.Trigger(&SlotUpdatedListener::OnSlotUpdated); }

    /// Whether a selection of the pit is heard now: the pit is playable, a turn has begun, and no switch of turns is
    /// due. A tap and every other controller pass this one gate.
    bool IsOpen() const;
    /// The local human's, which is heard only on a turn of the local human.
    void OnTap();
    /// What a tap does, and what every other controller calls. Ignored, with a false answer, while the pit is not
    /// open.
    bool Select();
    /// Makes the move for the side whose turn it is, if the rules allow it and nothing holds the game.
    void SlotSelected(Slot& slot) override;
    void SetSlotSelected(Engine::Ref<ISlotSelected> handler) { slotSelected = handler; }
    void ResetSlotSelected() { slotSelected = this; }
    void SetPlayable(bool value) { active = value; }

    int GetNumberOfBalls() const { return aggregate->GetNumberOfBalls(); }
    void UpdateBallNumber() const;
    /// New stones from the pool, which fly to their places from `offset` away, in the holder's units.
    Aggregate::Balls AddBallOfType(Ball& ballTemplate, int amount, Engine::Vec3 offset);
    void AddBall(Ball& ball) { AddBalls({ball}); }
    void AddBalls(const Aggregate::Balls& balls);

    bool IsStore() const;
    /// Among the side's slots, in sowing order.
    int GetIndex() const;
    Engine::Ref<Slot> GetNextSlot() const { return GetSlotAfter(1); }
    Engine::Ref<Slot> GetSlotAfter(int count) const;
    /// This pit and those that face it, in board order. Facing pits share a sibling index.
    std::vector<Engine::Ref<Slot>> GetCorrespondingSlots() const;
    MoveTrigger BuildMoveTrigger() { return {player, this}; }

    void OnRecycle() override;

    bool active = false;
    Engine::Ref<Player> player;
    Engine::Ref<Aggregate> aggregate;
    Engine::Ref<Engine::RichText> ballNumber;

private:
    void WhenLoaded() override;
    void OnTransferBallComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Aggregate::Balls& balls) override;
    void OnReceiveBallComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Aggregate::Balls& balls) override;

    Engine::Listeners<SlotUpdatedListener> SlotUpdatedListeners;
    Brumo::Noise ballsShifting;
    Engine::Ref<ISlotSelected> slotSelected;
};

/// The large hole at the end of a row. Its stones are the side's score, and pay for powerups.
class Store : public Slot, public Aggregate::BallDestroyListener {
public:
    struct CostListener {
        virtual ~CostListener() = default;
        virtual void OnCost(int numberOfBalls) = 0;
    };

    static void Describe(Engine::TypeBuilder<Store>& type);

    void AddCostListener(Engine::Ref<CostListener> listener) { CostListeners.Add(listener); }
    void RemoveCostListener(Engine::Ref<CostListener> listener) { CostListeners.Remove(listener); }

    /// Destroys the newest stones over half a second. The listeners hear the whole amount at once, even if the store
    /// holds fewer.
    void PayCost(int amount);

private:
    void OnBallDestroy(Ball& /*ball*/) override { UpdateBallNumber(); }

    Engine::Listeners<CostListener> CostListeners;
};
