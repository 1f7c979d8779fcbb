#pragma once

#include <string>

/// Remembers the unique prizes that were granted. The player's record is one.
struct UniquePrizeClaimer {
    virtual ~UniquePrizeClaimer() = default;
    virtual void Claim(const std::string& uniquePrizeId) = 0;
    virtual bool IsClaimed(const std::string& uniquePrizeId) const = 0;
};
