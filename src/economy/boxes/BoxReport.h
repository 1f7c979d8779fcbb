#pragma once

#include "economy/boxes/GachaBox.h"
#include "goods/wallet/Wallet.h"

/// Hears of boxes that are bought or upgraded. Nothing is reported unless one is provided.
struct BoxReport {
    virtual ~BoxReport() = default;
    /// The prizes of an upgrade, before any is claimed.
    virtual void RegisterPowerupUnlocked(const std::vector<RarePrize>& prizes) = 0;
    virtual void RegisterBoxPurchase(const GachaBox& box, const Mercantile::Wallet::TransactionResult& result) = 0;
};
