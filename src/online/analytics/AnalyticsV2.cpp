/*
 * Fills the events of the second catalogue from the current game state and sends them. A report
 * method builds its event from its arguments, the player's profile, the wallet and the managers,
 * and gives it to Send, which passes through LogEvent to the hub. InitializeEventSdk must run
 * first, because it opens the hub and LogEvent drops events until then. The player's id, level and
 * rank, the bundle version and the launch event bypass the hub and go directly to the event
 * service. The wallet, currency and ticket helpers at the top tolerate absent managers, so a
 * report still goes out, with zeros.
 */
#include "online/analytics/AnalyticsV2.h"

#include <algorithm>

#include "economy/EconomicManager.h"
#include "economy/boxes/GachaBox.h"
#include "economy/prizes/Prize.h"
#include "economy/prizes/Rarity.h"
#include "economy/shop/PurchaseOfferDisplay.h"
#include "economy/tickets/TicketManager.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/storage/JsonValue.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/configuration/ConfigurationManager.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "game/tutorials/Tutorial.h"
#include "game/tutorials/TutorialStep.h"
#include "goods/wallet/Currency.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Player.h"
#include "match/board/Powerup.h"
#include "match/modes/GameResults.h"
#include "online/analytics/AnalyticsManager.h"
#include "online/analytics/AnalyticsServices.h"
#include "online/analytics/AnalyticsV2Events.h"
#include "online/analytics/SocialAnalytics.h"
#include "online/analytics/TransactionAnalyticsManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Page.h"
#include "ui/onboarding/Onboard.h"
#include "ui/onboarding/OnboardStep.h"

using Engine::AnalyticsSdk;
using Engine::JsonValue;
using Events = AnalyticsV2Events;

namespace {

// A null currency, or an economy or wallet that does not exist yet, counts as a balance of 0. In
// an event, 0 can therefore mean an empty purse or an unknown one.
int WalletAmount(Engine::Ref<Mercantile::Currency> currency) {
    const auto economy = EconomicManager::Instance();
    if (!currency || !economy || !economy->wallet) {
        return 0;
    }
    return economy->wallet->GetCurrencyAmount(currency).IntValue();
}

// Null while there is no TransactionAnalyticsManager or it has no coin set. Callers must allow for
// that: WalletAmount turns it into 0, and CoinsObtained then finds no match.
Engine::Ref<Mercantile::Currency> Coin() {
    const auto manager = TransactionAnalyticsManager::Instance;
    return manager ? manager->coin : nullptr;
}

Engine::Ref<Mercantile::Currency> Jewel() {
    const auto manager = TransactionAnalyticsManager::Instance;
    return manager ? manager->jewel : nullptr;
}

// The price in force at the moment of the call, not a record of what was paid. Without a challenge
// manager or its ticket manager it is the Null amount.
Mercantile::CurrencyAmount ChallengeTicketPrice() {
    const auto challenges = ChallengeManager::Instance();
    return challenges && challenges->ticketManager ? challenges->ticketManager->TicketPrice()
                                                   : Mercantile::CurrencyAmount::Null;
}

// A PowerUpAmount flattened to a map under its plain field names, the form in which an event's
// list can hold it.
Analytics::Map AmountMap(std::string name, int amount) {
    return Analytics::EventParameters::ToDictionary(PowerUpAmount(std::move(name), amount), false);
}

/// One entry for each filled slot of the player's loadout, with the player's stack of it.
Analytics::List LoadoutPowerups() {
    PlayerProfile& player = ChallengeManager::Player();
    Analytics::List powerups;
    for (const auto& powerup : player.GetLoadout().NonNullPowerups()) {
        powerups.emplace_back(AmountMap(powerup->powerupName, player.GetPowerupAmount(powerup)));
    }
    return powerups;
}

// Only a CharacterProfile has a challenger level. A null profile, or an opponent of another kind,
// gives 0.
int ChallengerLevel(const Engine::Ref<Profile>& profile) {
    const auto* challenger = profile ? dynamic_cast<const CharacterProfile*>(&*profile) : nullptr;
    return challenger != nullptr ? challenger->level : 0;
}

// The win is tested first, so a forfeited game that the player won is still a "Win". "Quit" is
// left for a forfeited game that was not won, and whatever remains is a "Loss".
std::string MatchResult(const GameResults& results, const Engine::Ref<Profile>& player) {
    if (results.IsWinner(player)) {
        return "Win";
    }
    return results.isForfeited ? "Quit" : "Loss";
}

/// The amount of the first coin prize among the results' prizes.
int CoinsObtained(const GameResults& results) {
    const auto coin = Coin();
    for (const auto& prize : results.prizes) {
        // The test on coin keeps a missing coin currency from matching a prize whose currency is
        // also null. The first match ends the search: coin prizes of 50 and 30 give 50, not 80.
        if (prize && prize->type == Prize::Type::Currency && coin && prize->currency.currency == coin) {
            return prize->currency.IntValue();
        }
    }
    return 0;
}

/// Sends an event of the second catalogue under its own name.
template <class Event>
void Send(const Event& event) {
    // The name comes from the event's type, so a call site cannot pair an event with another
    // event's name. The event is taken by reference and stays usable after sending.
    AnalyticsV2::LogEvent(Event::eventName, event);
}

// Order id 2 on a node named Aim gives "Game-2_Aim". Renaming the node or changing its order
// changes the id that is reported.
std::string TutorialId(const Tutorial& tutorial) {
    return "Game-" + std::to_string(tutorial.OrderId()) + "_" + tutorial.GetNode().Name();
}

// Onboardings share the tutorial events, and the "Meta-" prefix keeps their ids apart from the
// "Game-" ids of tutorials with the same number and name.
std::string OnboardId(const Onboard& onboard) {
    return "Meta-" + std::to_string(onboard.OnboardId()) + "_" + onboard.GetNode().Name();
}

// Shared by the four item purchases below, which differ in id and type. The coin figures come from
// the transaction's result and not from the wallet, whose balance may already have changed. Coins
// are the one currency this event reports.
void ItemPurchased(const AnalyticsV2::TransactionResult& result, std::string id, std::string type) {
    Events::ItemPurchasedEvent event;
    event.coins_before = result.GetPreTransactionCurrencyAmount(Coin()).IntValue();
    event.id = std::move(id);
    event.coins_spent = result.GetTransferredCurrencyAmount(Coin()).IntValue();
    event.type = std::move(type);
    Send(event);
}

/// The failure by its member's name.
std::string FailureName(Engine::PurchaseFailureReason reason) {
    using Reason = Engine::PurchaseFailureReason;
    // There is no default label, so a compiler that checks enumeration switches can point out a
    // member added later. Unknown, and a value outside the enumeration, reach the return below.
    switch (reason) {
        case Reason::StoreUnavailable: return "StoreUnavailable";
        case Reason::PurchasePending: return "PurchasePending";
        case Reason::ProductUnavailable: return "ProductUnavailable";
        case Reason::UserCancelled: return "UserCancelled";
        case Reason::PaymentDeclined: return "PaymentDeclined";
        case Reason::Unknown: break;
    }
    return "Unknown";
}

}  // namespace

// The mask kV2 is 42, that is 2 + 8 + 32: the attribution, event and social services. The first
// catalogue's mask, 21, is 1 + 4 + 16, so the two catalogues share no service by default.
void AnalyticsV2::LogEvent(std::string_view name, const Analytics::EventParameters& parameters) {
    if (Analytics::IsInitialized()) {
        Analytics::LogEvent(name, parameters, Analytics::kV2);
    }
}

void AnalyticsV2::InitializeEventSdk() {
    const auto manager = AnalyticsManager::Instance();
    // Only the value 1 selects development. Without a manager the environment is 0, and that or
    // another number starts the service in production.
    const int environment = manager ? static_cast<int>(manager->environment) : 0;
    // The token, the hash key and the address are the build's configuration, and never leave it.
    AnalyticsServices::Call(AnalyticsSdk::EventSdk, "start", "",
                            JsonValue::MakeObject({{"environment", environment == 1 ? "development" : "production"},
                                                   {"identityConsent", true},
                                                   {"infoLog", true}}));
    // The hub opens after the service's start has been recorded, so that no event reaches the
    // service ahead of its start. The two calls that follow do not need the open hub, as they are
    // recorded directly.
    Analytics::MarkInitialized();
    SetEventSdkPlayerSettings();
    SetBundleVersion();
}

void AnalyticsV2::SetEventSdkPlayerSettings() {
    AnalyticsServices::Call(AnalyticsSdk::EventSdk, "playerId", "",
                            JsonValue::MakeObject({{"playerId", JsonValue(ChallengeManager::Player().PlayerId())}}));
}

void AnalyticsV2::SetBundleVersion() {
    const auto configurations = Fodrel::ConfigurationManager::Instance;
    // Either the configuration manager or its version item may be missing; the header is then sent
    // with version 0 rather than left out.
    const auto version =
        configurations ? configurations->GetActiveConfigurationItem<Fodrel::VersionConfigurationItem>() : nullptr;
    AnalyticsServices::Call(AnalyticsSdk::EventSdk, "customHeader", "bundle_ver",
                            JsonValue::MakeObject({{"bundle_ver", JsonValue(version ? version->bundleVersion : 0)}}));
}

// Recorded directly with the event service, so it works before the hub opens. It must be called
// again when the level changes, since nothing here watches for that.
void AnalyticsV2::SetPlayerLevel(int currentLevel) {
    AnalyticsServices::Call(AnalyticsSdk::EventSdk, "level", "", JsonValue::MakeObject({{"level", currentLevel}}));
}

void AnalyticsV2::SetPlayerRank(int rank) {
    AnalyticsServices::Call(AnalyticsSdk::EventSdk, "customHeader", "rank", JsonValue::MakeObject({{"rank", rank}}));
}

// Takes a snapshot of the player's balances and powerups, then sets level and rank before
// recording the launch, so that the service has both when the launch arrives. The launch uses its
// own call, "launch", and skips Send, so no other service receives it from here.
void AnalyticsV2::RegisterAppLaunch(PlayerProfile& profile) {
    Events::AppLaunchedEvent event;
    event.attribution_id = AnalyticsServices::InstallId();
    // The ticket price serves here only to find out which currency pays for a challenge; the event
    // gets the player's balance of it, not the price.
    event.challenge_pins = WalletAmount(ChallengeTicketPrice().currency);
    event.coins = WalletAmount(Coin());
    event.jewels = WalletAmount(Jewel());
    const auto transactions = TransactionAnalyticsManager::Instance;
    event.match_pins = WalletAmount(transactions ? transactions->pins : nullptr);
    for (const auto& stack : profile.MultiWareInventory().multiItems) {
        // A stack without a ware has no name to report, so it is passed over. A stack with a ware
        // is listed even if its amount is 0.
        if (stack.ware) {
            event.powerups.emplace_back(AmountMap(stack.ware->Name(), stack.amount));
        }
    }
    const auto challenges = ChallengeManager::Instance();
    // The challenge manager's current level is preferred; the level stored in the profile stands
    // in when there is no manager.
    SetPlayerLevel(challenges ? challenges->CurrentChallengerLevel() : profile.ChallengeLevel());
    // The identity has its stored rank only once it is synchronized, after the launch.
    const DuelRankReport* ranks = Engine::Provided<DuelRankReport>();
    SetPlayerRank(ranks != nullptr ? ranks->Rank() : 0);
    Engine::Log::Info("App launched");
    AnalyticsServices::Call(AnalyticsSdk::EventSdk, "launch", Events::AppLaunchedEvent::eventName,
                            event.GetEventSdkBody());
}

void AnalyticsV2::RegisterScreenViewed(const Tamsel::Page& page) {
    Events::ScreenViewedEvent event;
    // The screen is identified by its node's name, so renaming the node starts a new screen in the
    // reports.
    event.screen = page.GetNode().Name();
    Send(event);
}

void AnalyticsV2::RegisterGameRated(int rate, bool skipped) {
    Events::GameRatedEvent event;
    event.rate = rate;
    event.skipped = skipped;
    Send(event);
}

void AnalyticsV2::AdAnalytics::RegisterAdStarted(const std::string& adId, const std::string& source) {
    Events::AdStartedEvent event;
    // Read from the wallet as it is now, before the ad has brought anything.
    event.coins_before = WalletAmount(Coin());
    event.source = source;
    event.id = adId;
    Send(event);
}

void AnalyticsV2::AdAnalytics::RegisterAdCompleted(const std::string& adId, const std::string& adSource,
                                                   Analytics::List prize) {
    Events::AdCompletedEvent event;
    // This is the live balance, so it is the balance before the prize only if the caller reports
    // the ad before crediting the prize.
    event.coins_before = WalletAmount(Coin());
    event.source = adSource;
    event.id = adId;
    event.prize_obtained = std::move(prize);
    Send(event);
    // A separate call next to the event: it does not pass through LogEvent, so neither the hub's
    // check here nor the mask applies to it.
    SocialAnalytics::LogVideoAdSeen(adId);
}

// This and the next three methods give code outside this file the same helpers that the events
// here use, so that the figures and words in both agree.
Mercantile::CurrencyAmount AnalyticsV2::DuelTicketPrice() {
    return ChallengeTicketPrice();
}

Analytics::List AnalyticsV2::LoadoutReport() {
    return LoadoutPowerups();
}

std::string AnalyticsV2::ResultOf(const GameResults& results, const Engine::Ref<Profile>& player) {
    return MatchResult(results, player);
}

int AnalyticsV2::CoinsWon(const GameResults& results) {
    return CoinsObtained(results);
}

// Sends one event for a powerup prize that the player does not hold yet. The inventory is read
// when the method is called, so a prize granted earlier would be found among the held ones and go
// unreported.
void AnalyticsV2::ProgressionAnalytics::RegisterPowerupUnlocked(const std::vector<RarePrize>& prizes) {
    const auto powerupOf = [](const Mercantile::MultiWare& stack) -> Engine::Ref<Powerup> {
        // Both an empty stack and a ware that holds something other than a powerup give null, and
        // the callers skip it.
        return stack.ware ? stack.ware->GetContent<Powerup>() : nullptr;
    };
    std::vector<Engine::Ref<Powerup>> held;
    for (const auto& stack : ChallengeManager::Player().MultiWareInventory().multiItems) {
        if (const auto powerup = powerupOf(stack)) {
            held.push_back(powerup);
        }
    }
    for (const auto& rare : prizes) {
        // Box prizes may be missing or be currency; only a MultiWare prize can hold a powerup, and
        // its multiware field is read after this test.
        if (!rare.prize || rare.prize->type != Prize::Type::MultiWare) {
            continue;
        }
        const auto powerup = powerupOf(rare.prize->multiware);
        if (powerup && std::ranges::find(held, powerup) == held.end()) {
            Events::PowerUpUnlockedEvent event;
            event.id = powerup->powerupName;
            Send(event);
        }
    }
}

void AnalyticsV2::ProgressionAnalytics::RegisterLevelLoadingStarted(const CharacterProfile& challenger) {
    Events::LevelLoadingStartedEvent event;
    event.level = challenger.level;
    // The current ticket price stands for the pins spent; no transaction is consulted.
    event.challenge_pins_spent = ChallengeTicketPrice().IntValue();
    Send(event);
}

void AnalyticsV2::ProgressionAnalytics::RegisterLevelStarted(const Duel& duel) {
    Events::LevelStartedEvent event;
    event.id = duel.GameId;
    // A duel without an opponent, or with one that is not a campaign character, is reported with
    // level 0.
    event.level = ChallengerLevel(duel.opponent ? duel.opponent->profile : nullptr);
    event.powerups = LoadoutPowerups();
    event.challenge_pins_spent = ChallengeTicketPrice().IntValue();
    Send(event);
}

// Builds the finished event from the results and from state read now: the loadout and the ticket
// price are those at the time of the report, not at the start of the match.
void AnalyticsV2::ProgressionAnalytics::RegisterLevelCompleted(const GameResults& results) {
    static constexpr std::array<const char*, 6> kGrades = {"None", "One", "Two", "Three", "Superb", "Perfect"};
    const Engine::Ref<Profile> player(&ChallengeManager::Player());
    // Read once, so that the pins obtained and spent agree. At a price of 5, a winner is reported
    // with 5 spent and 5 obtained, and a loser with 5 spent and 0 obtained.
    const Mercantile::CurrencyAmount price = ChallengeTicketPrice();
    Events::LevelFinishedEvent event;
    event.id = results.gameId;
    event.level = ChallengerLevel(results.GetOpponentProfile());
    event.challenge_pins_obtained = results.IsWinner(player) ? price.IntValue() : 0;
    event.coins_obtained = CoinsObtained(results);
    event.powerups = LoadoutPowerups();
    event.challenge_pins_spent = price.IntValue();
    event.result = MatchResult(results, player);
    event.duration = results.timeTaken;
    const int grade = results.GetPlayerGameResult(player).rank;
    // The rank is an index into the six names, so their order must follow the rank's numbers. The
    // clamp keeps at() from throwing: a rank of 3 gives "Three", 7 gives "Perfect" and -1 gives
    // "None".
    event.score = kGrades.at(static_cast<std::size_t>(std::clamp(grade, 0, 5)));
    Send(event);
}

void AnalyticsV2::StorePurchaseAnalytics::RegisterPowerupRecharge(const TransactionResult& result,
                                                                  const Powerup& powerup) {
    ItemPurchased(result, powerup.Name(), "Powerup Recharge");
}

void AnalyticsV2::StorePurchaseAnalytics::RegisterPurchasePowerup(const TransactionResult& result,
                                                                  const Powerup& powerup) {
    ItemPurchased(result, powerup.Name(), "Powerup Purchase");
}

void AnalyticsV2::StorePurchaseAnalytics::RegisterBoxPurchase(const TransactionResult& result, const GachaBox& box) {
    ItemPurchased(result, box.Name(), "Box Purchase");
}

void AnalyticsV2::StorePurchaseAnalytics::RegisterLifeRefill(const TransactionResult& result,
                                                             const Mercantile::Currency& life) {
    // The id is the name of the currency that was refilled, while the coins in the event are what
    // the refill cost.
    ItemPurchased(result, life.Name(), "Refill");
}

void AnalyticsV2::TutorialAnalytics::RegisterTutorialStarted(const Tutorial& tutorial) {
    Events::TutorialStartedEvent event;
    event.id = TutorialId(tutorial);
    Send(event);
}

void AnalyticsV2::TutorialAnalytics::RegisterTutorialStepCompleted(const TutorialStep& step) {
    // The step finds its tutorial by searching up the scene tree. Inactive nodes are included, so
    // a tutorial that is already switched off when its step completes is still found. A step with
    // no tutorial above it has no id to report and is dropped.
    const auto tutorial = step.GetNode().FindAbove<Tutorial>(Engine::Include::Inactive);
    if (!tutorial) {
        return;
    }
    Events::TutorialStepCompletedEvent event;
    event.id = TutorialId(*tutorial);
    event.step_id = step.GetIndex();
    Send(event);
}

void AnalyticsV2::TutorialAnalytics::RegisterTutorialCompleted(const Tutorial& tutorial) {
    Events::TutorialCompletedEvent event;
    event.id = TutorialId(tutorial);
    // Steps are counted from 0, so this is the index of the last one: four steps give 3. A
    // tutorial without steps gives -1.
    event.step_id = static_cast<int>(tutorial.Steps().size()) - 1;
    Send(event);
    // Uses the id of the event just sent, so both services know the tutorial by the same name.
    SocialAnalytics::LogTutorialCompleted(event.id);
}

void AnalyticsV2::TutorialAnalytics::RegisterOnboardStarted(const Onboard& onboard) {
    Events::TutorialStartedEvent event;
    event.id = OnboardId(onboard);
    Send(event);
}

// Works as for a tutorial step, but looks for an Onboard above the step and sends the same kind of
// event under a "Meta-" id.
void AnalyticsV2::TutorialAnalytics::RegisterOnboardStepCompleted(const OnboardStep& step) {
    const auto onboard = step.GetNode().FindAbove<Onboard>(Engine::Include::Inactive);
    if (!onboard) {
        return;
    }
    Events::TutorialStepCompletedEvent event;
    event.id = OnboardId(*onboard);
    event.step_id = step.GetIndex();
    Send(event);
}

// Unlike a completed tutorial, a completed onboarding is not passed on to SocialAnalytics.
void AnalyticsV2::TutorialAnalytics::RegisterOnboardCompleted(const Onboard& onboard) {
    Events::TutorialCompletedEvent event;
    event.id = OnboardId(onboard);
    event.step_id = static_cast<int>(onboard.Steps().size()) - 1;
    Send(event);
}

// Reported before payment, so the balances come from the wallet and the gains are what the offer
// promises. Nothing has been credited yet.
void AnalyticsV2::StorePurchaseAnalytics::RegisterTransactionInitiated(const PurchaseOfferDisplay& offer,
                                                                       const Engine::StoreProduct& product) {
    Events::TransactionInitiatedEvent event;
    event.amount = static_cast<float>(product.localizedPrice);
    event.coins_before = WalletAmount(Coin());
    event.jewels_before = WalletAmount(Jewel());
    event.currency = product.isoCurrencyCode;
    event.id = product.transactionId;
    // The offer is asked for a total only when the currency is known; otherwise the gain is
    // reported as 0. Jewels follow the same rule.
    event.coins_obtained = Coin() ? offer.GetTotalCurrency(Coin()).IntValue() : 0;
    event.jewels_obtained = Jewel() ? offer.GetTotalCurrency(Jewel()).IntValue() : 0;
    event.product_id = product.definitionId;
    event.sku = product.definitionId;
    event.store = product.storeId;
    Send(event);
    SocialAnalytics::LogInitiatedCheckout(event.sku, event.amount, event.currency);
}

// The gains are measured from the transaction and not taken from the offer, which is why the offer
// goes unused.
void AnalyticsV2::StorePurchaseAnalytics::RegisterTransactionCompleted(const PurchaseOfferDisplay& /*offer*/,
                                                                       const Engine::StoreProduct& product,
                                                                       const TransactionResult& result) {
    const auto amountOf = [](const Mercantile::CurrencyAmount& amount) {
        // An amount without a currency counts as 0, so a currency that the transaction does not
        // know adds nothing to the event.
        return amount.currency ? amount.IntValue() : 0;
    };
    Events::TransactionCompletedEvent event;
    event.amount = static_cast<float>(product.localizedPrice);
    event.coins_before = amountOf(result.GetPreTransactionCurrencyAmount(Coin()));
    event.jewels_before = amountOf(result.GetPreTransactionCurrencyAmount(Jewel()));
    event.currency = product.isoCurrencyCode;
    event.id = product.transactionId;
    // The gain is the balance after less the balance before: 100 coins before and 600 after give
    // 500. Coins spent in the same transaction would lower it.
    event.coins_obtained = amountOf(result.GetPostTransactionCurrencyAmount(Coin())) - event.coins_before;
    event.jewels_obtained = amountOf(result.GetPostTransactionCurrencyAmount(Jewel())) - event.jewels_before;
    event.product_id = product.localizedTitle;
    event.sku = product.definitionId;
    event.store = product.storeId;
    Send(event);
}

// A failed purchase has no transaction result, so the balances are read from the wallet. The event
// has the store's product details and the reason in words, and no gains are filled in.
void AnalyticsV2::StorePurchaseAnalytics::RegisterTransactionFailed(const Engine::StoreProduct& product,
                                                                    Engine::PurchaseFailureReason reason) {
    Events::TransactionFailedEvent event;
    event.amount = static_cast<float>(product.localizedPrice);
    event.coins_before = WalletAmount(Coin());
    event.jewels_before = WalletAmount(Jewel());
    event.currency = product.isoCurrencyCode;
    event.id = product.transactionId;
    event.product_id = product.definitionId;
    event.sku = product.definitionId;
    event.store = product.storeId;
    event.store_tx_id = product.transactionId;
    event.tx_error = FailureName(reason);
    Send(event);
}
