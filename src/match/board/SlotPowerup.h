#pragma once

#include "match/board/Powerup.h"
#include "match/board/Slot.h"
#include "rules/MindPowerup.h"

class SlotSign;

/// A powerup that works on one chosen pit. For the human it marks the pits that its kind accepts and takes their taps
/// in place of a move. A kind only says which kind of the rules model it is, which decides those pits, and what
/// happens to the chosen one.
///
/// Whatever an effect does later is a routine of the powerup, so a recycle drops it.
class SlotPowerup : public Powerup,
                    public ISlotSelected,
                    public Powerup::Cancellable,
                    public Powerup::Skippable,
                    public Aggregate::ReceiveBallCompleteListener,
                    public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<SlotPowerup>& type);

    void Activate() override;
    /// A choice that names no pit is ignored.
    void Activate(const MoveChoice& moveChoice) override;

    /// Its kind in the rules model; none for a powerup that has no model.
    virtual std::optional<PowerupKind> Kind() const { return std::nullopt; }
    /// Whether the player may aim it at the pit now, as the rules model decides it for every controller; never for
    /// a powerup that has no model.
    bool IsValidSlot(const Slot& slot, const Player& player) const;
    std::vector<Engine::Ref<Slot>> GetSelectableSlots(const Player& player) const;
    void MakePlayerChooseSlot(Player& player);
    void HighlightSlotsSequentially(const Player& player);
    void SlotSelected(Slot& slot) override;
    void OnCancel(Player& /*player*/) override { CloseChoice(); }
    void OnSkip(Player& player) override;

    /// Ends the effect.
    void TriggerCompletion();
    void OnRecycle() override;

protected:
    /// The stones leave `interval` seconds apart.
    void Send(Slot& from, Slot& to, const Aggregate::Balls& stones, float interval = 0);
    /// Runs `next` when all that were sent have landed; at once if there are none.
    void WhenAllLanded(std::function<void()> next);

private:
    /// The effect, which ends by calling `TriggerCompletion`.
    virtual void OnSlotSelected(Slot& slot) = 0;

    void CostPaid() override;
    void OnReceiveBallComplete(Engine::Ref<Aggregate> from, Aggregate& to, const Aggregate::Balls& balls) override;
    void ActivateSlotPowerup(Slot& slot);
    void HighlightSlot(Slot& slot);
    void CloseChoice();

    Engine::Ref<SlotSign> signTemplate;
    float highlightDelay = 0.1f;
    /// How the stones that it moves fly.
    Engine::Ref<MathMovement> movement;

    std::vector<Engine::Ref<SlotSign>> highlights;
    /// The pits whose taps come here.
    std::vector<Engine::Ref<Slot>> setSlots;
    Engine::Ref<Slot> selectedSlot;
    Engine::Ref<Player> user;
    Aggregate::Balls flying;
    std::function<void()> afterLanding;
};
