/*
 * Builds a full opponent record out of configured lists and the local player's own data.
 * GenerateDuelPlayer runs the other steps and turns their results into the ids and texts that the
 * record holds. The look comes first, because both the list of worn wares and the trait colours
 * are read from it. Wares are drawn in two stages: a pool without nulls or duplicates is gathered,
 * then distinct picks are taken from it. The generator itself is not changed, so one asset can
 * serve for many opponents.
 */
#include "online/multiplayer/ProfileGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "economy/prizes/Prize.h"
#include "economy/prizes/PrizeSet.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"
#include "goods/wallet/Currency.h"
#include "goods/wallet/Stock.h"
#include "match/board/Powerup.h"
#include "online/multiplayer/DuelPlayer.h"
#include "profile/avatars/AvatarComponentPurchasable.h"
#include "profile/avatars/Look.h"
#include "profile/lum/TraitDefiner.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(ProfileGenerator);

void ProfileGenerator::PriceRange::Describe(Engine::TypeBuilder<PriceRange>& type) {
    type.Field("min", &PriceRange::min).Field("max", &PriceRange::max);
}

void ProfileGenerator::Describe(Engine::TypeBuilder<ProfileGenerator>& type) {
    type.Field("usernames", &ProfileGenerator::usernames)
        .Field("bodyStock", &ProfileGenerator::bodyStock)
        .Field("stocks", &ProfileGenerator::stocks)
        .Field("itemSets", &ProfileGenerator::itemSets)
        .Field("waresPerStock", &ProfileGenerator::waresPerStock)
        .Field("ballStock", &ProfileGenerator::ballStock)
        .Field("ballAmount", &ProfileGenerator::ballAmount)
        .Field("avatarView", &ProfileGenerator::avatarView);
}

namespace {

using Mercantile::Ware;
using WareList = Mercantile::WareInventory::List;

// Keeps the order of first appearance and drops nulls and wares already in the pool. Later steps
// rely on both: they dereference pool entries without a test, and a duplicate would give a ware
// two chances and could be picked twice.
void AppendNew(WareList& pool, const WareList& wares) {
    for (const auto& ware : wares) {
        if (ware && std::ranges::find(pool, ware) == pool.end())
            pool.push_back(ware);
    }
}

/// `amount` distinct picks, each even among those not picked yet.
WareList PickDistinct(WareList pool, int amount) {
    WareList picks;
    // Taking each pick out of the pool is what makes the picks distinct. The loop also ends when
    // the pool runs dry, so 5 asked from a pool of 3 gives 3, and an amount of 0 or less gives
    // none. The upper bound of Integer must be exclusive for the index to stay within the pool.
    while (static_cast<int>(picks.size()) < amount && !pool.empty()) {
        const auto index = static_cast<std::size_t>(Engine::Random::Integer(0, static_cast<int>(pool.size())));
        picks.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return picks;
}

// A ware with no avatar component counts as neutral, so the filter in GetRandomWares lets it
// through for either gender.
Gender GenderOf(const Ware& ware) {
    const auto part = ware.GetContent<AvatarComponentPurchasable>();
    return part ? part->gender : Gender::Neutral;
}

/// Single precision, to the nearest whole number.
std::int64_t Scaled(std::int64_t value, float factor) {
    return std::llround(static_cast<float>(value) * factor);
}

}  // namespace

// Assembles the record in the form a real opponent's has, with wares, balls, powerups and backdrop
// as encoded ids. Without a local player the base rank is 0, and so are both ranks of the bot.
std::shared_ptr<MatchDuelPlayer> ProfileGenerator::GenerateDuelPlayer() const {
    auto bot = std::make_shared<MatchDuelPlayer>();
    const Look look = GenerateLook();
    bot->username = GenerateName();
    const auto self = DuelPlayer::Self();
    const std::int64_t ownRank = self ? self->rank : 0;
    // Within a tenth of the player's rank either way: 1000 with a factor of 0.95 gives 950. Small
    // ranks hardly move, since 4 lies between 3.6 and 4.4 and rounds back to 4.
    bot->rank = Scaled(ownRank, Engine::Random::Real(0.9f, 1.1f));
    // Derived from the bot's new rank and not from the player's, with a factor starting at 1, so
    // that the best rank does not fall below the current one: 950 with a factor of 1.1 gives 1045.
    bot->maxRank = Scaled(bot->rank, Engine::Random::Real(1.0f, 1.2f));
    for (const auto& ware : look.Inventory().wares) {
        if (ware)
            bot->lookWares.push_back(SceneObjectEncoder::GetId(ware));
    }
    bot->balls = SceneObjectEncoder::Convert(GenerateBalls());
    bot->powerups = SceneObjectEncoder::Convert(GetPowerups());
    bot->backdrop = SceneObjectEncoder::GetId(GetBackdrop());
    bot->peerId = kBotRealtimeId;
    bot->playerFileId = kBotBackendId;
    // Keyed by trait name, so if two worn wares define the same trait, the later colour replaces
    // the earlier.
    for (const Lum::TraitValue& trait : GenerateTraits(look))
        bot->traits[trait.name] = DuelPlayer::ColorText(trait.color);
    return bot;
}

// Splits the list at line breaks, chooses one line, trims it and appends the mark without a space,
// so "Ann" becomes "Ann[Bot]".
std::string ProfileGenerator::GenerateName() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = usernames.find('\n', start);
        // The last line has no break after it and is taken to the end of the text. For "Ann\nBob"
        // the first pass takes 3 letters from 0, and the second takes the rest from 4.
        lines.push_back(usernames.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string name = Core::ChooseOne(lines);
    // The character is taken as unsigned because std::isspace is undefined for negative values,
    // which bytes of non-English letters can be. Trimming also removes the carriage return that a
    // list with Windows line ends leaves on its lines.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!name.empty() && blank(static_cast<unsigned char>(name.back())))
        name.pop_back();
    const auto first = std::ranges::find_if_not(name, blank);
    name.erase(name.begin(), first);
    return name + std::string(kBotMark);
}

// Dresses in layers: the default wares, then a body, then picks from each stock. The gender is
// drawn once and passed on, so that the body and the other parts agree.
Look ProfileGenerator::GenerateLook() const {
    Look look;
    for (const auto& ware : PlayerProfile::DefaultInventory().wares) {
        if (ware && !look.Inventory().HasWare(ware))
            look.Inventory().AddWare(ware);
    }
    // The upper bound is exclusive, so the draw is 0 or 1 and both genders are equally likely.
    const Gender gender = Engine::Random::Integer(0, 2) == 0 ? Gender::Male : Gender::Female;
    if (bodyStock) {
        WareList bodies = bodyStock->inventory.GetWares<AvatarComponentPurchasable>();
        // Stricter than the filter for other wares: a neutral body is dropped too. If no body of
        // the chosen gender remains, the look keeps what the default wares gave it.
        std::erase_if(bodies, [&](const auto& ware) { return GenderOf(*ware) != gender; });
        if (!bodies.empty())
            look.Equip(*Core::ChooseOne(bodies));
    }
    // Gathered once for all stocks. A ware found in several sets may be listed repeatedly here;
    // AppendNew removes the repeats when the pool is made.
    WareList prizeWares;
    for (const auto& set : itemSets) {
        if (!set)
            continue;
        using Rarity = ChancePrize::EnumeratedRarity;
        for (const Rarity rarity : {Rarity::Legendary, Rarity::Rare, Rarity::Unusual}) {
            for (const auto& prize : set->GetPrizesOfRarity(rarity)) {
                if (prize && prize->ware)
                    prizeWares.push_back(prize->ware);
            }
        }
    }
    for (const auto& stock : stocks) {
        if (!stock)
            continue;
        for (const auto& ware : GetRandomWares(prizeWares, *stock, gender))
            look.Equip(*ware);
    }
    return look;
}

// The pool joins three sources: the stock's own wares, those it can offer from the player's
// inventory, and the prizes it accepts. A ware found in more than one source still has a single
// chance.
WareList ProfileGenerator::GetRandomWares(const WareList& prizeWares, const Mercantile::Stock& stock,
                                          Gender gender) const {
    WareList pool;
    AppendNew(pool, stock.inventory.wares);
    AppendNew(pool, stock.GetStockableWares(CharacterManager::Player().inventory));
    WareList holdable = prizeWares;
    // The null test has to come first, since CanHaveWare is given the dereferenced ware.
    std::erase_if(holdable, [&](const auto& ware) { return !ware || !stock.CanHaveWare(*ware); });
    AppendNew(pool, holdable);
    std::erase_if(pool, [&](const auto& ware) {
        const Gender worn = GenderOf(*ware);
        return worn != gender && worn != Gender::Neutral;
    });
    WareList picks = PickDistinct(std::move(pool), waresPerStock.GetValue());
    Core::Shuffle(picks);
    return picks;
}

// Like GetRandomWares, but without prizes or a gender filter. No stock means no balls.
WareList ProfileGenerator::GenerateBalls() const {
    if (!ballStock)
        return {};
    WareList pool;
    AppendNew(pool, ballStock->inventory.wares);
    AppendNew(pool, ballStock->GetStockableWares(CharacterManager::Player().inventory));
    return PickDistinct(std::move(pool), ballAmount.GetValue());
}

std::vector<Engine::Ref<Powerup>> ProfileGenerator::GetPowerups() {
    return CharacterManager::Player().multiWareInventory.GetItemsFromWares<Powerup>();
}

// Reads only worn wares of the Template type that carry a trait definer. Each definition gives one
// value, in the order of the wares, and names may repeat in the result.
std::vector<Lum::TraitValue> ProfileGenerator::GenerateTraits(const Look& look) {
    std::vector<Lum::TraitValue> traits;
    for (const auto& ware : look.Inventory().wares) {
        if (!ware || ware->type != Ware::Type::Template)
            continue;
        const auto definer = ware->GetContent<Lum::TraitDefiner>();
        if (!definer)
            continue;
        for (const Lum::TraitDefinition& definition : definer->traitDefinitions) {
            Lum::TraitValue value;
            value.name = definition.name;
            // A missing or empty colour set gives a colour with all components zero, as there is
            // nothing to choose from; the trait is still listed.
            value.color = definition.colorSet && !definition.colorSet->colors.empty()
                              ? Core::ChooseOne(definition.colorSet->colors)
                              : Engine::Color{0, 0, 0, 0};
            traits.push_back(value);
        }
    }
    return traits;
}

// Both ends count as inside, and the bounds may be given in either order: with min 500 and max
// 100, amounts from 100 to 500 pass and 501 does not. Only the currency of `max` is compared, and
// later ranges in that currency are not looked at.
bool ProfileGenerator::IsInPriceRange(const Mercantile::CurrencyAmount& currencyAmount,
                                      const std::vector<PriceRange>& priceRange) {
    for (const PriceRange& range : priceRange) {
        if (range.max.currency != currencyAmount.currency)
            continue;
        const auto [low, high] = std::minmax(range.min.value, range.max.value);
        return currencyAmount.value >= low && currencyAmount.value <= high;
    }
    return true;
}
