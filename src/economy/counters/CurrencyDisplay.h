#pragma once

#include "foundation/core/Approacher.h"
#include "goods/wallet/Wallet.h"

namespace Engine {
class Clip;
class ClipPlayer;
class RichText;
}  // namespace Engine

namespace Tamsel {
class Page;
}

class SpriteSheet;

/// The balance of one currency, in the first text below the node. The number runs to each new balance, from 0 at first.
class CurrencyDisplay : public Engine::Component,
                        public Mercantile::Wallet::CurrencyChangedListener,
                        public Core::Approacher::ApproachListener {
public:
    static void Describe(Engine::TypeBuilder<CurrencyDisplay>& type);

    /// Goes to where the currency can be had, unless a game is running.
    void OnTapGet();

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void EachFrame() override { approacher.Update(); }

    void OnCurrencyChanged(Mercantile::Currency& changed) override;
    void OnStartApproach() override;
    void OnValueChange() override;
    void OnFinishApproach() override;

    Engine::Ref<Mercantile::Currency> currency;
    Engine::Ref<Tamsel::Page> currencyAcquisitionPage;
    /// Played by the first clip player below the node while the number runs.
    Engine::Ref<Engine::Clip> changeClip;

    Engine::Ref<Engine::RichText> amount;
    Engine::Ref<Engine::ClipPlayer> changeAnimation;
    Engine::Ref<SpriteSheet> spriteSheet;
    Core::SmoothApproacher approacher;
};
