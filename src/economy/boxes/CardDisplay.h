#pragma once

#include "economy/prizes/Rarity.h"
#include "foundation/audio/Noise.h"
#include "foundation/core/Pooler.h"
#include "ui/framework/Mover.h"

namespace Engine {
class Clip;
class Image;
class RichText;
}  // namespace Engine
namespace Tamsel {
class Animatable;
class Effect;
}  // namespace Tamsel
class CardDisplayHolder;
class CurveMovement;
class PrizeDisplayer;

/// The pooled card on which a box gives up one prize. It grants the prize when it first lands. If the player had no use
/// for that, it then changes into the rarity's worth in currency, and grants that too.
class CardDisplay : public Engine::Component,
                    public Mover::MoverComponent,
                    public Zezideda::Pooler::IPoolObjectRecycler {
public:
    static void Describe(Engine::TypeBuilder<CardDisplay>& type);

    /// How long a card of this prize takes from the box to its holder, in seconds.
    float GetPopSpacing(const RarePrize& prize) const;

    void Display(const RarePrize& prize);
    /// These two call back on arrival.
    Tamsel::Callback MoveFromTo(const Engine::Node& source, Engine::Node& place);
    Tamsel::Callback MoveToHolder(const CardDisplayHolder& holder);
    /// Lets the player look. It must be called on arrival, before the landing has made the prize the player's own.
    Tamsel::Callback Preview();
    void Hide() const { Play(hideCard, hideCardNoise); }

    void OnMoveStart() override {}
    void OnMoveComplete() override;
    void OnPoolerRecycle(Engine::Node& /*instance*/) override { isPopped = false; }

private:
    void WhenEnabled() override;

    Tamsel::Callback Play(Engine::Ref<Engine::Clip> clip, const Brumo::Noise& noise) const;
    Mover& MoveWith(Engine::Ref<CurveMovement> movement) const;
    Tamsel::Callback CashInPrize();
    void Land() const;

    float previewTime = 1;
    float cashInPreviewTime = 2;
    /// Out of the box, and into a holder.
    Engine::Ref<CurveMovement> pop;
    Engine::Ref<CurveMovement> fit;
    Engine::Ref<Engine::Image> prizeIcon;
    Engine::Ref<Engine::RichText> rarityText;
    /// Optional: what the prize is.
    Engine::Ref<Engine::RichText> prizeName;
    Engine::Ref<Engine::Clip> landCard;
    Brumo::Noise landCardNoise;
    Engine::Ref<Engine::Clip> turnCard;
    Brumo::Noise turnCardNoise;
    Engine::Ref<Engine::Clip> hideCard;
    Brumo::Noise hideCardNoise;
    /// The face changes at its first event.
    Engine::Ref<Engine::Clip> changeCard;
    Brumo::Noise changeCardNoise;
    /// For a prize that the player has never had, unless its rarity has a sound of its own.
    Brumo::Noise newCardNoise;
    Engine::Ref<Tamsel::Effect> landEffect;
    Engine::Ref<Engine::Node> newCard;
    Engine::Ref<PrizeDisplayer> prizeDisplayer;
    Engine::Ref<Tamsel::Animatable> animatable;

    RarePrize rarePrize;
    bool isPopped = false;
};
