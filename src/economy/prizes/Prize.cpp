/*
 * Carries a prize from a list to the player. List helpers copy, join, filter and merge prizes, and
 * `Claim` then grants each one through the wallet or the `PrizeReceiver`, records unique ids and
 * tells the listeners. Joining and filtering pass on the same prize objects, while copying and
 * merging currency make new ones. Granting does not check for earlier claims, so filtering has to
 * come before claiming.
 */
#include "economy/prizes/Prize.h"

#include <stdexcept>

#include "economy/EconomicManager.h"
#include "economy/prizes/PrizeReceiver.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "foundation/core/MultiDictionary.h"
#include "goods/wallet/Currency.h"
#include "match/board/Powerup.h"

using Mercantile::CurrencyAmount;

namespace {

// Turns a missing receiver into an exception, so that callers can use the result without a check.
PrizeReceiver& Receiver() {
    PrizeReceiver* receiver = Engine::Provided<PrizeReceiver>();
    if (receiver == nullptr) {
        throw std::logic_error("There is no player to receive prizes");
    }
    return *receiver;
}

}  // namespace

void Describe(Engine::EnumBuilder<Prize::Type>& type) {
    type.Names({"Currency", "Powerup", "Ware", "MultiWare"});
}

void Describe(Engine::EnumBuilder<ChancePrize::EnumeratedRarity>& type) {
    type.Names({"Legendary", "Rare", "Unusual"});
}

void ChancePrize::Describe(Engine::TypeBuilder<ChancePrize>& type) {
    type.Field("prize", &ChancePrize::prize).Field("rarity", &ChancePrize::rarity);
}

void Prize::Describe(Engine::TypeBuilder<Prize>& builder) {
    builder.Field("type", &Prize::type)
        .Field("currency", &Prize::currency)
        .Field("powerup", &Prize::powerup)
        .Field("ware", &Prize::ware)
        .Field("multiware", &Prize::multiware)
        .Field("unique", &Prize::unique)
        .Field("uniqueId", &Prize::uniqueId)
        .Field("prizeSource", &Prize::prizeSource);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a copy, since a claim's listeners may change the list.
void Prize::Claim(List prizes) {
    for (const auto& prize : prizes) {
        prize->Claim();
    }
}

// Each prize is cloned, so changing or claiming a copy does not touch the original or call its
// listeners.
Prize::List Prize::Copy(const List& prizes) {
    List copies;
    std::ranges::transform(prizes, std::back_inserter(copies), &Prize::Clone);
    return copies;
}

Prize::List Prize::GetNonUniqueCopies(const List& prizes) {
    List copies;
    std::ranges::transform(prizes, std::back_inserter(copies), &Prize::GetNonUniqueCopy);
    return copies;
}

Prize::List Prize::Add(const std::vector<List>& prizesSet) {
    List all;
    for (const List& prizes : prizesSet) {
        all.insert(all.end(), prizes.begin(), prizes.end());
    }
    return all;
}

Prize::List Prize::Mix(const std::vector<List>& prizesSet) {
    // Filtering must come before merging, because a merged sum no longer knows which of its parts
    // were unique. With 50 coins and a claimed unique prize of 30, this gives 50; merging first
    // would give 80.
    return CombineCurrencyPrizes(FilterOutUniqueAndClaimed(Add(prizesSet)));
}

Prize::List Prize::FilterOutUniqueAndClaimed(List prizes) {
    // Only this list, taken by value, gets shorter. The prizes that remain are still shared with
    // the caller's list.
    std::erase_if(prizes, std::mem_fn(&Prize::IsUniqueAndClaimed));
    return prizes;
}

Prize::List Prize::CombineCurrencyPrizes(const List& prizes) {
    Core::MultiDictionary<Engine::Ref<Mercantile::Currency>, std::shared_ptr<Prize>> groups;
    for (const auto& prize : prizes) {
        // Prizes without a currency all fall under the null key, which the loop below passes
        // through unmerged. So 10 coins, a ware and 5 coins become 15 coins and the ware.
        groups.AddTo(prize->currency.currency, prize);
    }
    List combined;
    for (const auto& [unit, group] : groups) {
        if (!unit) {
            combined.insert(combined.end(), group.begin(), group.end());
            continue;
        }
        CurrencyAmount sum{0, unit};
        for (const auto& prize : group) {
            sum = sum + prize->currency;
        }
        combined.push_back(std::make_shared<Prize>(sum));
    }
    return combined;
}

void Prize::SetPrizeSource(const List& prizes, std::string_view prizeSource) {
    for (const auto& prize : prizes) {
        // Writes to the shared prizes themselves. It has to happen before the claim, since `Grant`
        // reports currency under the source it finds then.
        prize->prizeSource = prizeSource;
    }
}

std::shared_ptr<Prize> Prize::OnCastToList(Engine::Ref<Engine::Object> element) {
    if (const auto given = element.As<Mercantile::Ware>()) {
        // The ware's own `multiWare` flag decides between a stack and a single ware.
        return given->multiWare ? std::make_shared<Prize>(given->OfAmount(0)) : std::make_shared<Prize>(given);
    }
    if (const auto given = element.As<Mercantile::Currency>()) {
        return std::make_shared<Prize>(given->OfAmount(0));
    }
    const auto given = element.As<::Powerup>();
    return given ? std::make_shared<Prize>(given) : nullptr;
}

void Prize::Claim() {
    Grant();
    if (unique) {
        Receiver().Claim(uniqueId);
    }
    // Listeners come last, so they find the prize granted and its unique id already recorded.
    claimListeners.Trigger(&ClaimListener::OnClaim, *this);
}

bool Prize::IsUniqueAndClaimed() const {
    // A prize that is not unique returns here without asking for the receiver, so this works for
    // it even when there is no player.
    return unique && Receiver().IsClaimed(uniqueId);
}

bool Prize::HasContent() const {
    switch (type) {
        case Type::Currency: return static_cast<bool>(currency.currency);
        case Type::Powerup: return static_cast<bool>(powerup);
        case Type::Ware: return static_cast<bool>(ware);
        case Type::MultiWare: return static_cast<bool>(multiware.ware);
    }
    return false;
}

// Currency and stacks are always of use, since more can be added. A powerup counts until the
// player was tutored in it, and a ware until the player has it.
bool Prize::IsAvailableForPlayer() const {
    switch (type) {
        case Type::Currency:
        case Type::MultiWare: return true;
        case Type::Powerup: return !Receiver().WasTutored(powerup);
        case Type::Ware: return IsNewPrize();
    }
    return false;
}

bool Prize::IsNewPrize() const {
    const PrizeReceiver& player = Receiver();
    return (type == Type::Ware && !player.HasWare(ware)) ||
           (type == Type::MultiWare && !player.HasMultiWare(multiware));
}

CurrencyAmount Prize::GetWorth() const {
    switch (type) {
        case Type::Currency: return currency;
        case Type::Ware: return ware->price;
        // A stack is worth its unit price times its amount: 3 wares at 20 give 60. A powerup has
        // no price and yields `CurrencyAmount::Null`.
        case Type::MultiWare: return multiware.ware->price * static_cast<float>(multiware.amount);
        case Type::Powerup: break;
    }
    return CurrencyAmount::Null;
}

std::shared_ptr<Prize> Prize::Clone() const {
    auto clone = std::make_shared<Prize>(*this);
    // The copy constructor brings the source and listeners along, so both are reset here; a
    // default prize supplies the initial source text.
    clone->prizeSource = Prize().prizeSource;
    clone->claimListeners.Clear();
    return clone;
}

std::shared_ptr<Prize> Prize::GetNonUniqueCopy() const {
    auto copy = Clone();
    copy->unique = false;
    copy->uniqueId.clear();
    return copy;
}

// Reads the content that belongs to `type` without a check, so `HasContent` must hold.
std::string Prize::ToString() const {
    switch (type) {
        case Type::Currency: return "Prize: " + currency.ToString() + " " + currency.currency->Name();
        case Type::Powerup: return "Prize: " + powerup->Name();
        case Type::Ware: return "Prize: " + ware->Name();
        case Type::MultiWare: return "Prize: " + multiware.ToString();
    }
    throw std::logic_error("Undefined prize type");
}

void Prize::Grant() const {
    // Fetched before the switch even for currency, so without a player this throws before the
    // wallet has changed.
    PrizeReceiver& player = Receiver();
    switch (type) {
        case Type::Currency:
            EconomicManager::GameWallet().AddCurrency(currency);
            // The report is optional, unlike the receiver: without one the currency is still paid.
            if (auto* report = Engine::Provided<EconomyReport>()) {
                report->RegisterEarnPrize(currency, prizeSource);
            }
            break;
        case Type::Powerup: player.UnlockPowerup(*powerup); break;
        case Type::Ware: player.AddWare(*ware); break;
        case Type::MultiWare: player.AddMultiWare(multiware); break;
    }
}
