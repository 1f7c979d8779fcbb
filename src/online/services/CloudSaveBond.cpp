/*
 * Boils a save blob down to a summary that can be compared, and keeps a small record of what this
 * installation last shared with the cloud. Local and cloud bytes go through the same steps, so two
 * saves can be matched by one short progress text, though their clocks differ. The record is a
 * single JSON entry in the preferences: it is read whole, changed by the caller and written back
 * whole. A record that is absent or does not parse counts as never having shared anything.
 */
#include "online/services/CloudSaveBond.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/storage/Json.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/Preferences.h"
#include "goods/wallet/Currency.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/persistence/PersistentItems.h"
#include "profile/persistence/SavedItems.h"
#include "profile/player/PlayerProfile.h"

namespace {

// 719,162 days of 86,400 seconds each, from the first day of year 1 to the first day of 1970.
constexpr std::int64_t kSecondsFromYear1To1970 = 62'135'596'800;

/// The profile's fields that only a player's play changes. The clock's fields and the countdowns move on their own.
constexpr std::array kProgressFields{"challengerProgressV2", "inventory",     "multiWareInventory",
                                     "unlockedPowerups",     "gachaBoxLevel", "gachaStars",
                                     "unclaimedGachaPrizes", "claimedPrizes", "challengeStats",
                                     "multiplayerStats",     "itemsBought",   "shardsUnlocked",
                                     "rankedGames"};

// 64-bit FNV-1a: xor first, then multiply, wrapping modulo 2^64. The result is stored and compared
// in later runs, so it has to be the same in every run, which std::hash does not promise.
std::string Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and would
        // flip the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    // Sixteen digits, padded with zeros, and the terminator.
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(hash));
    return hex.data();
}

bool IsTicket(const Mercantile::Currency& currency) {
    return currency.ContentName().find("ticket") != std::string::npos;
}

}  // namespace

// Decodes into a temporary profile, so the live one is not the target of the read. The live asset
// only supplies the id under which the blob files the player's entry.
std::optional<SaveHoldings> SaveHoldings::Of(const Cassette::PersistenceManager& persistence, std::string_view bytes) {
    if (!persistence.persistentItems)
        return std::nullopt;
    const Cassette::PersistentItems& items = *persistence.persistentItems;
    Engine::Ref<Engine::Asset> profileAsset;
    for (const auto& persistent : persistence.persistents) {
        if (persistent && persistent.As<PlayerProfile>())
            profileAsset = persistent;
    }
    if (!profileAsset)
        return std::nullopt;
    try {
        Cassette::SavedItemSet set;
        Engine::Json::Read(Cassette::DecodeUtf16Le(bytes), Engine::Value::Of(set));
        const std::int64_t id = items.GetCPIId(profileAsset);
        PlayerProfile profile;
        for (const Cassette::SavedItem& item : set.savedItems) {
            if (item.id == id && !item.data.empty())
                items.Overwrite(profile, items.Decode(item.data));
        }
        SaveHoldings holdings;
        holdings.level = profile.challengerProgressV2.GetCurrentChallenger()->level;
        const Engine::JsonValue whole = Engine::JsonValue::Parse(Engine::Json::Write(Engine::Value::Of(profile)));
        Engine::JsonValue progress = Engine::JsonValue::MakeObject({});
        // A field that the written profile lacks is left out. The fixed order of the list matters,
        // because the dumped text is what gets hashed.
        for (const char* field : kProgressFields) {
            if (const Engine::JsonValue* value = whole.Find(field))
                progress.Set(field, *value);
        }
        for (const Mercantile::CurrencyAmount& amount : profile.currencies) {
            // Tickets stay out of the progress, so two saves that differ only in their ticket
            // count are equal.
            if (!amount.currency || IsTicket(*amount.currency))
                continue;
            progress.Set(amount.currency->ContentName(), amount.value);
            if (amount.currency->ContentName().ends_with("/coin"))
                holdings.coins = amount.LongValue();
        }
        // An earlier time leaves playedAt at 0, which is shown as unknown. For example,
        // 62,135,683,200 becomes 86,400, the start of 2 January 1970.
        if (profile.lastUpdatedTime > kSecondsFromYear1To1970)
            holdings.playedAt = profile.lastUpdatedTime - kSecondsFromYear1To1970;
        holdings.progress = Fnv1a(progress.Dump());
        return holdings;
    } catch (const std::exception& failure) {
        Engine::Log::Warning(std::string("A cloud save does not read: ") + failure.what());
        return std::nullopt;
    }
}

std::string SaveHoldings::PlayedAtText() const {
    if (playedAt <= 0)
        return "-";
    // The profile's clock has the time of day in it already.
    const auto seconds = static_cast<std::time_t>(playedAt);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &parts);
    return text.data();
}

CloudSaveBond CloudSaveBond::Read() {
    CloudSaveBond bond;
    const std::optional<std::string> stored = Engine::Shared<Engine::Preferences>().Get(key);
    if (!stored)
        return bond;
    try {
        const Engine::JsonValue value = Engine::JsonValue::Parse(*stored);
        if (const auto* version = value.Find("version"))
            bond.version = version->AsInt();
        if (const auto* progress = value.Find("progress"))
            bond.progress = progress->AsText();
        if (const auto* base = value.Find("pendingBase"))
            bond.pendingBase = base->AsInt();
        if (const auto* pending = value.Find("pendingProgress"))
            bond.pendingProgress = pending->AsText();
    } catch (const std::exception& failure) {
        // Forgetting what was shared only asks the player once more; it loses nothing.
        Engine::Log::Warning(std::string("What was last shared with the cloud does not read: ") + failure.what());
        // A fresh bond, not the one being filled, which may already hold some of the fields.
        return {};
    }
    return bond;
}

// Replaces all four fields at once, so a caller that wants to change one must start from Read.
void CloudSaveBond::Write() const {
    const Engine::JsonValue value = Engine::JsonValue::MakeObject({{"version", version},
                                                                   {"progress", progress},
                                                                   {"pendingBase", pendingBase},
                                                                   {"pendingProgress", pendingProgress}});
    Engine::Shared<Engine::Preferences>().Set(key, value.Dump());
}

void CloudSaveBond::Flush() const {
    Write();
    Engine::Shared<Engine::Preferences>().Flush();
}
