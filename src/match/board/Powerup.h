#pragma once

#include "goods/prizes/MultiWareProviderAvailability.h"
#include "match/board/Aggregate.h"
#include "match/moves/PlayerAction.h"
#include "match/powerups/Affect.h"

class Board;

/// A one-shot action of a side's own turn, paid with stones from its store; the side keeps the turn afterwards.
///
/// A powerup's template is also the item that is owned, won and equipped, and is compared by identity. A game plays
/// with copies, which name theirs in `templateObject`.
class Powerup : public PlayerAction,
                public Aggregate::BallDestroyFinishedListener,
                public Mercantile::Ware::Content,
                public MultiWareProviderAvailability {
public:
    /// The target is chosen, and the cost not paid yet.
    struct InitiatedListener {
        virtual ~InitiatedListener() = default;
        virtual void OnInitiated(Powerup& powerup, PlayerActionIndex playerActionIndex) = 0;
    };

    /// The cost is paid, and the effect has begun.
    struct ActivatedListener {
        virtual ~ActivatedListener() = default;
        virtual void OnActivated(Powerup& powerup, PlayerActionIndex playerActionIndex) = 0;
    };

    struct ActivationCompleteListener {
        virtual ~ActivationCompleteListener() = default;
        virtual void OnActivationComplete(Powerup& powerup, PlayerActionIndex playerActionIndex) = 0;
    };

    /// A powerup that can be put back while it is being aimed.
    struct Cancellable {
        virtual ~Cancellable() = default;
        virtual void OnCancel(Player& player) = 0;
    };

    /// One that can be given up unused.
    struct Skippable {
        virtual ~Skippable() = default;
        virtual void OnSkip(Player& player) = 0;
    };

    static void Describe(Engine::TypeBuilder<Powerup>& type);

    void AddInitiatedListener(Engine::Ref<InitiatedListener> listener) { InitiatedListeners.Add(listener); }
    void RemoveInitiatedListener(Engine::Ref<InitiatedListener> listener) { InitiatedListeners.Remove(listener); }
    void AddActivatedListener(Engine::Ref<ActivatedListener> listener) { ActivatedListeners.Add(listener); }
    void RemoveActivatedListener(Engine::Ref<ActivatedListener> listener) { ActivatedListeners.Remove(listener); }
    void AddActivationCompleteListener(Engine::Ref<ActivationCompleteListener> listener) {
        ActivationCompleteListeners.Add(listener);
    }
    void RemoveActivationCompleteListener(Engine::Ref<ActivationCompleteListener> listener) {
        ActivationCompleteListeners.Remove(listener);
    }

    /// Lets the human whose turn it is aim it.
    virtual void Activate() = 0;
    /// Uses it at once on a target that was chosen already.
    virtual void Activate(const MoveChoice& moveChoice) = 0;

    bool IsAffordable(const Player& player) const;
    void UseUp() { available = false; }

    const std::string& GetName() const { return Name(); }
    int GetCost() const { return cost; }
    /// The icon, or whatever a buff shows in its place.
    Engine::Ref<Engine::Sprite> GetInGameImage() const { return powerupIconAffectSet.Pass(image); }
    std::string GetTag() const override { return "Powerup"; }
    /// It is drawn as a prize only once the player has held it.
    bool IsAvailable(const Mercantile::MultiWare& multiWare) const override;

    std::string powerupName;
    std::string powerupDescription;
    Engine::Ref<Engine::Sprite> image;
    Tamsel::ColorProfile::Field colors;
    /// In stones.
    int cost = 0;
    /// What the local human's rank gains by using it.
    float rankPoints = 0;
    Engine::Ref<Board> board;
    /// Empty on a template.
    Engine::Ref<Powerup> templateObject;
    bool rechargable = true;
    /// Neither used in this game nor blocked.
    bool available = true;
    Mercantile::CurrencyAmount rechargeCurrencyAmount;
    Affect<Engine::Ref<Engine::Sprite>>::Set powerupIconAffectSet;

protected:
    void TriggerInitiatedListeners(PlayerActionIndex index);
    void TriggerActivatedListeners(PlayerActionIndex index);
    void TriggerActivationCompleteListeners(PlayerActionIndex index);

    /// Destroys the cost in the payer's store and then calls `CostPaid`; for no cost, before it returns.
    void TakePowerupCost(const Player& payer);
    /// A payment under way no longer leads to `CostPaid`.
    void ForgetPayment();

private:
    virtual void CostPaid() = 0;
    void OnBallDestroyFinished(int amount) override;

    Engine::Listeners<InitiatedListener> InitiatedListeners;
    Engine::Listeners<ActivatedListener> ActivatedListeners;
    Engine::Listeners<ActivationCompleteListener> ActivationCompleteListeners;
    Engine::Ref<Aggregate> payingStore;
};
