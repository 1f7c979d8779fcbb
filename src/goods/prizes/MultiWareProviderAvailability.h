#pragma once

#include "goods/wallet/Ware.h"

/// A ware's content that can keep stacks of itself out of prize draws.
struct MultiWareProviderAvailability {
    virtual ~MultiWareProviderAvailability() = default;
    virtual bool IsAvailable(const Mercantile::MultiWare& multiWare) const = 0;
};
