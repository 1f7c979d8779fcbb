#pragma once

#include <memory>

#include "economy/EconomyReport.h"
#include "economy/prizes/UniquePrizeClaimer.h"
#include "engine/base/Listeners.h"
#include "goods/wallet/Ware.h"

class PlayerProfile;
class Powerup;

/// One reward: an amount of currency, a powerup to unlock, a ware or a stack. Only the member that suits `type` means
/// anything. A unique prize is granted once, provided that whoever hands it out filters first.
///
/// Prizes are told apart by identity, so lists hold them by pointer.
class Prize : public Engine::Tracked, public CurrencySourceAble {
public:
    using List = std::vector<std::shared_ptr<Prize>>;

    enum class Type { Currency, Powerup, Ware, MultiWare };

    struct ClaimListener {
        virtual ~ClaimListener() = default;
        virtual void OnClaim(Prize& prize) = 0;
    };

    using UniquePrizeClaimer = ::UniquePrizeClaimer;

    static void Describe(Engine::TypeBuilder<Prize>& builder);

    /// Takes its own copy of the list, which a claim listener may change.
    static void Claim(List prizes);
    static List Copy(const List& prizes);
    static List GetNonUniqueCopies(const List& prizes);
    static List Add(const std::vector<List>& prizesSet);
    /// All that can still be claimed, with one prize for each currency.
    static List Mix(const std::vector<List>& prizesSet);
    static List FilterOutUniqueAndClaimed(List prizes);
    /// Each currency's sum is a new, plain prize at the place of its first amount. The prizes without a currency stay
    /// as they are, together at the place of the first of them.
    static List CombineCurrencyPrizes(const List& prizes);
    static void SetPrizeSource(const List& prizes, std::string_view prizeSource);
    /// The prize that stands for a ware, a currency or a powerup, with an amount of 0; null for anything else.
    static std::shared_ptr<Prize> OnCastToList(Engine::Ref<Engine::Object> element);

    Prize() = default;
    explicit Prize(Mercantile::CurrencyAmount amount) : currency(amount) {}
    explicit Prize(Engine::Ref<::Powerup> powerup) : type(Type::Powerup), powerup(powerup) {}
    explicit Prize(Engine::Ref<Mercantile::Ware> ware) : type(Type::Ware), ware(ware) {}
    explicit Prize(Mercantile::MultiWare stack) : type(Type::MultiWare), multiware(std::move(stack)) {}

    /// Grants it to the local player, whether or not it was claimed before.
    void Claim();
    void AddClaimListener(Engine::Ref<ClaimListener> listener) { claimListeners.Add(listener); }
    void RemoveClaimListener(Engine::Ref<ClaimListener> listener) { claimListeners.Remove(listener); }
    bool IsUniqueAndClaimed() const;

    /// False for a stored prize whose content no longer exists.
    bool HasContent() const;
    /// Whether it would be of any use to the player.
    bool IsAvailableForPlayer() const;
    /// Whether it is a ware or stack that the player has never had.
    bool IsNewPrize() const;
    Mercantile::CurrencyAmount GetWorth() const;

    /// Neither copy has the source or the listeners.
    std::shared_ptr<Prize> Clone() const;
    std::shared_ptr<Prize> GetNonUniqueCopy() const;

    std::string SourceType() const override { return "Prize"; }
    std::string SourceId() const override { return prizeSource + " Prize"; }
    std::string ToString() const;

    Type type = Type::Currency;
    Mercantile::CurrencyAmount currency;
    Engine::Ref<::Powerup> powerup;
    Engine::Ref<Mercantile::Ware> ware;
    Mercantile::MultiWare multiware;
    bool unique = false;
    std::string uniqueId;
    /// The path by which it was won, for reports.
    std::string prizeSource = "Unspecified";

private:
    void Grant() const;

    Engine::Listeners<ClaimListener> claimListeners;
};

/// A prize with the index of its rarity.
struct ChancePrize {
    enum class EnumeratedRarity { Legendary, Rare, Unusual };

    static void Describe(Engine::TypeBuilder<ChancePrize>& type);

    Prize prize;
    EnumeratedRarity rarity = EnumeratedRarity::Legendary;
};

void Describe(Engine::EnumBuilder<Prize::Type>& type);
void Describe(Engine::EnumBuilder<ChancePrize::EnumeratedRarity>& type);
