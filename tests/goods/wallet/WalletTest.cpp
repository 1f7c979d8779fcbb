/*
 * Checks how a wallet loads, spends and reports balances, and how the two inventories buy through
 * it. A ledger stands at both ends: it supplies the stored balances and writes down, in order, the
 * names of the currencies it is told about. The fixture defines currencies, ledger and ware as
 * text and spawns the wallet from them, so loading has already filled the list of what was heard
 * when a test begins.
 */
#include "goods/wallet/Wallet.h"

#include <gmock/gmock.h>

#include "engine/reflection/Reflect.h"
#include "goods/wallet/Currency.h"
#include "goods/wallet/MultiWareInventory.h"
#include "goods/wallet/WareInventory.h"
#include "support/EngineTest.h"

namespace {

using namespace Mercantile;
using Engine::Content;
using testing::ElementsAre;

/// Stores some balances, and writes down what it hears.
struct Ledger : Engine::Asset, Wallet::Source, Wallet::InsufficientFundsListener {
    // Makes the balances settable from a text definition, as the fixture does.
    static void Describe(Engine::TypeBuilder<Ledger>& type) { type.Field("stored", &Ledger::stored); }

    std::vector<CurrencyAmount> GetCurrencies() const override { return stored; }
    // Only the name is kept, so the tests can check which events came and in what order, but not
    // their amounts.
    void OnCurrencyChanged(Currency& currency) override { heard.push_back(currency.Name()); }
    void OnInsufficientFunds(Currency& currency) override { heard.push_back("too little " + currency.Name()); }

    std::vector<CurrencyAmount> stored;
    std::vector<std::string> heard;
};

ULVARO_REGISTER(Ledger);

struct Wallets : EngineTest {
    Wallets() {
        Content().Define("money", "{type: Currency, assets: {gold: {}, salt: {}, lead: {}}}");
        // The three entries cover a balance without a currency, one whose currency has no slot in
        // the wallet, and one that fits.
        Content().Define("ledger", "{type: Ledger, stored: [[3, null], [1, money/lead], [9.5, money/gold]]}");
        Content().Define("ware", "{type: Ware, kind: Asset, asset: ledger, price: [3, money/gold]}");
        wallet =
            Spawn("Wallet: {persistentSource: ledger, currencies: [[0, money/gold], [2, money/salt]]}").Find<Wallet>();
        ledger = Content().Load<Ledger>("ledger");
        ware = Content().Load<Ware>("ware");
        // As the wallet's source the ledger hears of changes; it is added here to hear of
        // shortfalls too.
        wallet->AddInsufficientFundsListener(ledger);
    }

    static Currency& Money(const std::string& name) { return Content().Load<Currency>("money/" + name); }

    Engine::Ref<Wallet> wallet;
    Engine::Ref<Ledger> ledger;
    Engine::Ref<Ware> ware;
};

// Gold takes the stored 9.5 in place of its 0, while salt has no stored balance and keeps its 2.
// Both are reported, in the order of their slots; the refused lead leaves no trace.
TEST_F(Wallets, TakeStoredBalancesOnlyForTheirOwnSlots) {
    EXPECT_EQ(wallet->GetCurrencyAmount(Money("gold")).value, 9.5);
    EXPECT_EQ(wallet->GetCurrencyAmount(Money("salt")).value, 2);
    EXPECT_THROW(wallet->AddCurrency(1, Money("lead")), std::invalid_argument);
    EXPECT_THAT(ledger->heard, ElementsAre("gold", "salt"));
}

TEST_F(Wallets, MakeAStoredFractionOfAWholeCurrencyWholeInThePlayersFavour) {
    Content().Define("coins", "{type: Currency, assets: {whole: {discretion: Integer}}}");
    Content().Define("frayed", "{type: Ledger, stored: [[13419.949999809265, coins/whole], [4.25, money/gold]]}");
    Engine::Node& other = Spawn("Wallet: {persistentSource: frayed, currencies: [[0, coins/whole], [0, money/gold]]}");
    // Cutting off the fraction would give 13419 and cost the player a coin. The gold beside it,
    // with no such setting, keeps its 4.25.
    EXPECT_EQ(other.Find<Wallet>()->GetCurrencyAmount(Content().Load<Currency>("coins/whole")).value, 13420);
    EXPECT_EQ(other.Find<Wallet>()->GetCurrencyAmount(Money("gold")).value, 4.25);
}

TEST_F(Wallets, SpendAllThatIsHeldButNoMore) {
    // Drops the reports from loading, so that the list at the end holds only what spending caused.
    ledger->heard.clear();
    // The second argument silences the report of a shortfall: two attempts at 10 fail, but only
    // the one without it is heard. A failed attempt still gives a result, with the balance
    // unchanged at 9.5.
    EXPECT_FALSE(wallet->SpendCurrency(Money("gold").OfAmount(10), false).successful);
    EXPECT_EQ(wallet->SpendCurrency(Money("gold").OfAmount(10)).GetPostTransactionCurrencyAmount(Money("gold")).value,
              9.5);
    const auto result = wallet->SpendCurrency(Money("gold").OfAmount(9.5));
    EXPECT_TRUE(result.successful);
    EXPECT_EQ(result.GetPreTransactionCurrencyAmount(Money("gold")).value, 9.5);
    EXPECT_EQ(result.GetPostTransactionCurrencyAmount(Money("gold")).value, 0);
    EXPECT_THAT(ledger->heard, ElementsAre("too little gold", "gold"));
}

TEST_F(Wallets, AmountsRefuseToMixCurrencies) {
    EXPECT_THAT([] { return Money("gold").OfAmount(1) - Money("salt").OfAmount(1); },
                testing::ThrowsMessage<std::invalid_argument>("Attempt to subtract currency salt from gold"));
    // An amount without a currency is refused like a foreign one, and not taken as zero.
    EXPECT_THROW((void)(Money("gold").OfAmount(1) < CurrencyAmount::Null), std::invalid_argument);
}

TEST_F(Wallets, BuyingAnOwnedWareChargesAgain) {
    WareInventory owned({nullptr});
    EXPECT_THROW(owned.Buy(ware), std::logic_error);
    // Buying needs a wallet, and Using sets it for later purchases too: the next call names none
    // and still pays. Two purchases at 3 take 9.5 down to 3.5, yet the inventory lists the content
    // once.
    EXPECT_TRUE(owned.Using(wallet).Buy(ware));
    EXPECT_TRUE(owned.Buy(ware));
    EXPECT_EQ(wallet->GetCurrencyAmount(Money("gold")).value, 3.5);
    EXPECT_THAT(owned.GetItemsFromWares<Ledger>(), ElementsAre(ledger));
}

TEST_F(Wallets, StacksAreBoughtWholeAndNeverGoBelowNothing) {
    MultiWareInventory stacks;
    stacks.multiItems.emplace_back();
    // Four wares cost 12, more than the 9.5 held, and none is bought, not even the three that 9
    // would pay for.
    EXPECT_FALSE(stacks.Using(wallet).Buy(ware->OfAmount(4)));
    EXPECT_TRUE(stacks.Buy(ware->OfAmount(3)));
    // With the flag, removing 5 from a stack of 3 fails and leaves the 3; without it the same call
    // succeeds.
    EXPECT_FALSE(stacks.RemoveMultiWare(ware->OfAmount(5), true));
    EXPECT_EQ(stacks.GetMultiWareWithContent(ledger).amount, 3);
    EXPECT_TRUE(stacks.RemoveMultiWare(ware->OfAmount(5)));
    // The ware is still found after its removal, until Trim drops the emptied stack and the index
    // becomes -1.
    EXPECT_TRUE(stacks.HasMultiWare(ware->OfAmount(1)));
    stacks.Trim();
    EXPECT_EQ(stacks.GetMultiWareIndexWithContent(ledger), -1);
}

}  // namespace
