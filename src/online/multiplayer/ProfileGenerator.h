#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "foundation/core/GeneratedValue.h"
#include "goods/wallet/CurrencyAmount.h"
#include "goods/wallet/WareInventory.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Gender.h"
#include "profile/lum/TraitValue.h"

class Look;
class MatchDuelPlayer;
class PrizeSet;
class Powerup;
namespace Mercantile {
class Stock;
}

/// Makes the record of a computer opponent that poses as an online player: a name from a list with the bot mark, a
/// duel rank near the player's, a random look dressed from the stocks, random stones and random colours.
class ProfileGenerator : public Engine::Asset {
public:
    /// Two amounts of one currency.
    struct PriceRange {
        static void Describe(Engine::TypeBuilder<PriceRange>& type);

        Mercantile::CurrencyAmount min;
        Mercantile::CurrencyAmount max;
    };

    /// The mark at the end of every bot's name.
    static constexpr std::string_view kBotMark = "[Bot]";
    /// The service ids of every bot's record.
    static constexpr std::string_view kBotRealtimeId = "botRealtimeId";
    static constexpr std::string_view kBotBackendId = "botBackendId";

    static void Describe(Engine::TypeBuilder<ProfileGenerator>& type);

    std::shared_ptr<MatchDuelPlayer> GenerateDuelPlayer() const;
    std::string GenerateName() const;
    Look GenerateLook() const;
    std::vector<Engine::Ref<Mercantile::Ware>> GenerateBalls() const;
    /// The player's own powerups.
    static std::vector<Engine::Ref<Powerup>> GetPowerups();
    static std::vector<Lum::TraitValue> GenerateTraits(const Look& look);
    std::vector<Engine::Ref<Mercantile::Ware>> GetRandomWares(const Mercantile::WareInventory::List& prizeWares,
                                                              const Mercantile::Stock& stock, Gender gender) const;
    Engine::Ref<Backdrop> GetBackdrop() const { return avatarView.GetBackdrop(); }
    /// The first range whose top is in the amount's currency decides; true when none is.
    static bool IsInPriceRange(const Mercantile::CurrencyAmount& currencyAmount,
                               const std::vector<PriceRange>& priceRange);

    /// One candidate a line.
    std::string usernames;
    Engine::Ref<Mercantile::Stock> bodyStock;
    std::vector<Engine::Ref<Mercantile::Stock>> stocks;
    std::vector<Engine::Ref<PrizeSet>> itemSets;
    Core::IntGeneratedValue waresPerStock;
    Engine::Ref<Mercantile::Stock> ballStock;
    Core::IntGeneratedValue ballAmount;
    AvatarView avatarView;
};
