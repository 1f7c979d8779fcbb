#pragma once

#include <string>
#include <vector>

#include "economy/EconomicManager.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace Tamsel {
class Page;
}

/// Tells the player that a payment was refused, naming the currency that is short and how more of it comes. The
/// economic manager brings it up for every refusal, whichever screen asked to pay. "Get more" leads to the store: its
/// page between games, its popup during one.
class InsufficentFundsPopup : public PopupDisplay, public EconomicManager::InsufficientFundsNotice {
public:
    /// Both lines written out for one currency, so that each language gives the name its own case and number.
    struct Wording {
        static void Describe(Engine::TypeBuilder<Wording>& type);

        Engine::Ref<Mercantile::Currency> currency;
        std::string notEnough;
        std::string getMore;
    };

    static void Describe(Engine::TypeBuilder<InsufficentFundsPopup>& type);

    /// Fills the texts and pictures for the currency, and displays the popup.
    void Show(Mercantile::Currency& currency) override;
    void OnTapClose() { Close(); }
    void OnTapGetCurrency();

private:
    /// Each takes the currency's plural name at its "_{@}_", for a currency without its own wording.
    std::string notEnoughPrefix;
    std::string getCurrency;
    std::vector<Wording> wordings;
    Engine::Ref<Engine::Label> notEnoughText;
    Engine::Ref<Engine::Label> getCurrencyText;
    std::vector<Engine::Ref<Engine::Image>> currencyImages;
    Engine::Ref<Tamsel::Page> storePage;
    Engine::Ref<Mercantile::Currency> showingCurrency;
};
