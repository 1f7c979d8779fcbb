/*
 * Holds what the local player owns, has equipped and has unlocked, and keeps those lists in step.
 * Wares with look content are equipped in the current look, the others in equippedInventory, and
 * the default inventory fills gaps only when a result is read. New wares are also noted as
 * undiscovered, and wallet amounts are copied in when a currency changes.
 */
#include "profile/player/PlayerProfile.h"

#include "economy/EconomicManager.h"
#include "economy/EconomyReport.h"
#include "engine/base/Shared.h"
#include "foundation/core/RandomChoice.h"
#include "goods/wallet/Currency.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "profile/player/CharacterManager.h"

using Mercantile::CurrencyAmount;
using Mercantile::Ware;

namespace {

constexpr int kPlayerIdLength = 30;

}  // namespace

const Mercantile::WareInventory& PlayerProfile::DefaultInventory() {
    return CharacterManager::Instance()->defaultInventory;
}

const std::string& PlayerProfile::PlayerId() {
    // Made on first request and kept in the record afterwards. Nothing is written to a store here.
    if (playerId.empty()) {
        playerId = Core::RandomString(kPlayerIdLength);
    }
    return playerId;
}

Look& PlayerProfile::CurrentLook() {
    // A lookIndex outside the list throws; a negative one does too, as the cast makes it huge.
    const std::shared_ptr<Look>& look = looks.at(static_cast<std::size_t>(lookIndex));
    // The editable look is built once for each stored look. Later calls return the same one, so
    // changes made through the reference are still there.
    return editableLooks.try_emplace(look, *look, DefaultInventory()).first->second;
}

std::vector<Engine::Ref<Ball>> PlayerProfile::GetBalls() const {
    const auto equipped = equippedInventory.GetItemsFromWares<Ball>();
    // The defaults stand in only when no ball at all is equipped; they are not mixed with equipped
    // ones.
    return equipped.empty() ? DefaultInventory().GetItemsFromWares<Ball>() : equipped;
}

Look PlayerProfile::GetMergedLook() {
    // The defaults go into a copy, so the player's own look does not take them on as if they had
    // been chosen.
    Look merged = CurrentLook().Copy();
    merged.FillInDefaultWares(DefaultInventory());
    return merged;
}

Look PlayerProfile::GetFullMergedLook() {
    // Balls are kept outside the look, so they are gathered here, given their defaults and added
    // to the merged copy.
    auto stones = equippedInventory.GetWares<Ball>();
    Look::FillInDefaults<Ball>(stones, DefaultInventory());
    Look merged = GetMergedLook();
    merged.Inventory().AddInventory(Mercantile::WareInventory(stones));
    return merged;
}

int PlayerProfile::GetPowerupAmount(Engine::Ref<Powerup> powerup) const {
    return powerup ? multiWareInventory.GetMultiWareWithContent(powerup).amount : 0;
}

void PlayerProfile::UnlockPowerup(Powerup& powerup) {
    // A powerup that is already unlocked is neither reported nor announced a second time.
    if (Core::Contains(unlockedPowerups, powerup)) {
        return;
    }
    unlockedPowerups.emplace_back(powerup);
    if (auto* report = Engine::Provided<EconomyReport>()) {
        report->RegisterUnlockPowerup(powerup);
    }
    CharacterManager::Instance()->TriggerUnlockPowerupListeners(powerup);
}

void PlayerProfile::AddWare(Ware& ware) {
    // Has to be asked before the ware is added below, or no ware would ever count as new. A ware
    // already owned is still passed on to the inventory, but triggers no discovery.
    if (!inventory.HasWare(ware)) {
        undiscoveredInventory.AddWare(ware);
        discovered.Trigger();
    }
    inventory.AddWare(ware);
}

void PlayerProfile::AddMultiWare(const Mercantile::MultiWare& multiWare) {
    if (!multiWareInventory.HasMultiWare(multiWare)) {
        // Notes the ware without its amount. Further stacks of it raise only the amount in
        // multiWareInventory.
        undiscoveredMultiWareInventory.AddWare(multiWare.ware);
    }
    multiWareInventory.AddMultiWare(multiWare);
}

void PlayerProfile::AddDiscoveryListener(const Engine::Tracked& owner, std::function<void()> listener) {
    discovered.Add(owner, std::move(listener));
}

bool PlayerProfile::IsWareEquipped(Ware& ware) {
    return Look::HasLookContent(ware) ? CurrentLook().IsEquipped(ware) : equippedInventory.HasWare(ware);
}

void PlayerProfile::EquipWare(Ware& ware) {
    // A ware that the player does not own is ignored here, whereas UnequipWare throws for it.
    if (inventory.HasWare(ware)) {
        Look::HasLookContent(ware) ? CurrentLook().Equip(ware) : equippedInventory.AddWare(ware);
    }
}

void PlayerProfile::UnequipWare(Ware& ware) {
    if (!inventory.HasWare(ware)) {
        throw std::invalid_argument("Player does not have ware");
    }
    Look::HasLookContent(ware) ? CurrentLook().Unequip(ware) : equippedInventory.RemoveWare(ware);
}

void PlayerProfile::OnCurrencyChanged(Mercantile::Currency& currency) {
    // The loop below only overwrites rows that exist, so a currency new to the record first gets a
    // row of 0.
    if (std::ranges::none_of(currencies, [&](const CurrencyAmount& stored) { return stored.currency == &currency; })) {
        currencies.push_back(currency.OfAmount(0));
    }
    // Copies every held amount, not just that of the changed currency. With gold stored as 5, a
    // change of gems to 3 adds a gems row and then refreshes both from the wallet. A stored
    // currency that the wallet does not list keeps its amount.
    for (const CurrencyAmount& held : EconomicManager::GameWallet().Currencies()) {
        for (CurrencyAmount& stored : currencies) {
            if (stored.currency == held.currency) {
                stored = held;
            }
        }
    }
}

bool PlayerProfile::IsClaimed(const std::string& uniquePrizeId) const {
    return Core::Contains(claimedPrizes, uniquePrizeId);
}

Loadout& PlayerProfile::GetLoadout() {
    // Set at each call, so the loadout draws on this very profile whenever it is reached through
    // here.
    loadout.powerupSource = this;
    return loadout;
}

bool PlayerProfile::IsTicketReserved(const std::string& ticket) const {
    return Core::Contains(reservedTickets, ticket);
}

void PlayerProfile::ReserveTicket(const std::string& ticket) {
    // A ticket is listed once even if reserved twice, so reservations are not counted and a single
    // ClearTicket ends them.
    Core::AddUnique(reservedTickets, ticket);
}

void PlayerProfile::ClearTicket(const std::string& ticket) {
    Core::TryRemove(reservedTickets, ticket);
}
