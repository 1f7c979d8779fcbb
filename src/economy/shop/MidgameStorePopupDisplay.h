#pragma once

#include "engine/scene/Routine.h"
#include "goods/wallet/Wallet.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Rect;
}

/// The store as a popup, for the middle of a game: the insufficient-funds popup opens it on the offers of the currency
/// that was short. Any refused payment while it is up closes it.
class MidgameStorePopupDisplay : public PopupDisplay, public Mercantile::Wallet::InsufficientFundsListener {
public:
    static void Describe(Engine::TypeBuilder<MidgameStorePopupDisplay>& type);

    /// Opens on the offers of that currency; where no layout holds any, it opens where it was.
    void Display(Mercantile::Currency& currency);
    Engine::Ref<Engine::Rect> GetOfferLayoutFor(const Mercantile::Currency& currency) const;

    void OnInsufficientFunds(Mercantile::Currency& currency) override;
    void OnTapClose() { Close(); }

private:
    void WhenStarted() override;
    Engine::Routine ScrollWhenShown(Engine::Ref<Engine::Rect> target);

    std::vector<Engine::Ref<Engine::Rect>> offerLayouts;
};
