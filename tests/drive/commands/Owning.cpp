// What the player owns.

#include <ostream>

#include "drive/Command.h"
#include "economy/EconomicManager.h"
#include "economy/prizes/Prize.h"
#include "engine/content/ContentLibrary.h"
#include "goods/wallet/Currency.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

namespace Drive {
namespace {

/// A prize of none of the currency or ware whose content name ends like this: "coin", "powerups/bomb".
std::shared_ptr<Prize> PrizeNamed(const std::string& name) {
    // The slash makes the name match whole parts of the path: "coin" fits "x/coin" but not
    // "x/bitcoin". A longer ending such as "powerups/bomb" tells apart two assets that share their
    // last part.
    const auto isNamed = [&](const Engine::Asset& asset) { return asset.ContentName().ends_with("/" + name); };
    std::vector<Engine::Ref<Engine::Object>> found;
    for (const auto& held : EconomicManager::GameWallet().Currencies()) {
        if (isNamed(*held.currency)) {
            found.emplace_back(held.currency);
        }
    }
    for (const auto& ware : Mercantile::Ware::Wares()) {
        if (isNamed(*ware)) {
            found.emplace_back(ware);
        }
    }
    // Exactly one match will do. The count in the message tells a misspelt name (0) from an
    // ambiguous one (2 or more).
    if (found.size() != 1) {
        throw std::invalid_argument(std::to_string(found.size()) + " currencies and wares are named " + name);
    }
    return Prize::OnCastToList(found.front());
}

// A plain ware is owned or not, so it counts as 1 or 0. A multi-ware has an amount, and anything
// else is looked up as a currency in the wallet.
double Balance(const Prize& prize) {
    const PlayerProfile& player = CharacterManager::Player();
    switch (prize.type) {
        case Prize::Type::Ware: return player.inventory.HasWare(prize.ware) ? 1 : 0;
        case Prize::Type::MultiWare: return player.multiWareInventory.GetMultiWareWithWare(prize.multiware.ware).amount;
        default: return EconomicManager::GameWallet()[prize.currency.currency].value;
    }
}

const CommandSet kOwningCommands{
    {"give NAME AMOUNT", "Gives the player a currency (coin) or a ware (powerups/bomb)",
     [](const Invocation& call) {
         const auto prize = PrizeNamed(call.arguments[0].text);
         // Both amounts are set because the name alone does not tell which type of prize was
         // found. This saves a switch like the one in Balance.
         prize->currency.value = prize->multiware.amount = call.arguments[1].Integer();
         prize->Claim();
     }},
    {"balance NAME [AMOUNT]", "Prints how much of it the player has, or expects that amount",
     [](const Invocation& call) {
         const double balance = Balance(*PrizeNamed(call.arguments[0].text));
         // With the name alone the balance is printed. With an amount nothing is printed, and the
         // command fails unless the two are exactly equal.
         if (call.arguments.size() == 1) {
             call.output << balance << '\n';
         } else if (balance != call.arguments[1].Integer()) {
             throw std::runtime_error("The balance is " + std::to_string(balance));
         }
     }},
};

}  // namespace
}  // namespace Drive
