#pragma once

#include "foundation/core/Manager.h"
#include "goods/wallet/Wallet.h"

/// Owns the game's wallet, which is on its own node, and answers every refused payment.
class EconomicManager : public Manager<EconomicManager>, public Mercantile::Wallet::InsufficientFundsListener {
public:
    /// Tells the player which currency is short.
    struct InsufficientFundsNotice {
        virtual ~InsufficientFundsNotice() = default;
        virtual void Show(Mercantile::Currency& currency) = 0;
    };

    static void Describe(Engine::TypeBuilder<EconomicManager>& type);
    static Mercantile::Wallet& GameWallet() { return *Instance()->wallet; }

    void Initialize() override;
    void OnInsufficientFunds(Mercantile::Currency& currency) override;

    Engine::Ref<InsufficientFundsNotice> insufficentFundsPopup;
    Engine::Ref<Mercantile::Wallet> wallet;

private:
    void WhenStarted() override { wallet->AddInsufficientFundsListener(this); }
};
