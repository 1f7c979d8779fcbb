/*
 * Covers buying in the shop: purchases that were interrupted between payment and saving, the
 * totals of an offer, the ticket refill and the store that opens during a game. Interrupted
 * purchases are staged by writing the store's own file while the game is stopped and then
 * restarting. The other tests set the wallet to a known state, tap through the scripted shop and
 * compare balances.
 */
#include <gmock/gmock.h>

#include "economy/EconomicManager.h"
#include "economy/shop/MidgameStorePopupDisplay.h"
#include "economy/shop/OfferDisplay.h"
#include "economy/shop/PurchaseOfferDisplay.h"
#include "economy/tickets/TicketManager.h"
#include "engine/base/Format.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/RichText.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/Preferences.h"
#include "goods/wallet/Currency.h"
#include "match/board/GameModeManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "ui/shell/UIManager.h"

namespace {

class Shop : public GameTest {
protected:
    static Mercantile::Currency& Jewel() {
        return Engine::Content().Load<Mercantile::Currency>("data/currencies/jewel");
    }
    static Mercantile::Currency& Coin() { return Engine::Content().Load<Mercantile::Currency>("data/currencies/coin"); }
    static int Balance(Mercantile::Currency& currency) { return EconomicManager::GameWallet()[&currency].IntValue(); }

    std::string StorePath() const { return GetOptions().dataFolder + "/store.db"; }

    /// What the store keeps of a purchase that it completed, as if its answer had just been given.
    void LeaveUnconfirmed(const std::string& transactionId, const std::string& product) {
        // The game must not be running while its store file is written from outside, so a caller
        // has to Restart() before it plays on.
        Stop();
        Engine::Preferences store(StorePath());
        // One entry for each transaction, with the id both in the key and in the record.
        store.Set("purchase/" + transactionId,
                  Engine::JsonValue::MakeObject(
                      {{"definitionId", product}, {"transactionId", transactionId}, {"receipt", "{}"}})
                      .Dump());
        // Puts the entry on disk before the next start reads the file.
        store.Flush();
    }

    std::size_t UnconfirmedInStore() const {
        Engine::Preferences store(StorePath());
        // Counts all entries in the file, so zero means that every purchase left there has been
        // confirmed.
        return store.Entries().size();
    }
};

TEST_F(Shop, APurchaseThatTheGameNeverSavedIsGrantedAtTheNextStartAndOnlyOnce) {
    const int jewels = Balance(Jewel());
    LeaveUnconfirmed("desktop-killedbeforesave", "jewels_pile");
    Restart();
    RunSeconds(0.5f);
    // The pile is worth 110 jewels, and granting it also confirms it, which empties the store's
    // file.
    EXPECT_EQ(Balance(Jewel()), jewels + 110);
    EXPECT_EQ(UnconfirmedInStore(), 0U);

    // With the entry gone and the purchase recorded, another start must add nothing.
    Restart();
    RunSeconds(0.5f);
    EXPECT_EQ(Balance(Jewel()), jewels + 110);
}

TEST_F(Shop, APurchaseSavedButNotYetConfirmedIsConfirmedWithoutASecondGrant) {
    // Marks the transaction as already granted in the player's record. This has to happen before
    // LeaveUnconfirmed stops the game, as the record must survive the restart for the test to mean
    // anything.
    CharacterManager::Player().grantedPurchases.emplace_back("desktop-savedbeforeconfirm");
    Play("wait 1");
    const int jewels = Balance(Jewel());
    LeaveUnconfirmed("desktop-savedbeforeconfirm", "jewels_pile");
    Restart();
    RunSeconds(0.5f);
    // The known id prevents a second grant, yet the purchase is still confirmed. Otherwise the
    // store would present it again at each start.
    EXPECT_EQ(Balance(Jewel()), jewels);
    EXPECT_EQ(UnconfirmedInStore(), 0U);
}

TEST_F(Shop, AnOfferYieldsItsAmountAndTheBonusOfTheSameCurrency) {
    Play(R"(tap ShopTab
            wait 1
            set Jewels2 PurchaseOfferDisplay.bonusItems [{"currency":[20,data/currencies/jewel]},{"currency":[5,data/currencies/coin]}])");
    const auto& offer = At<PurchaseOfferDisplay>("Shop/Offers/Viewport/Content/JewelPacks/Jewels2");
    // The pack's own 110 jewels plus the bonus of 20. The coins are a bonus in another currency
    // and are totalled separately below.
    EXPECT_EQ(offer.GetTotalCurrency(&Jewel()).value, 130);
    EXPECT_EQ(offer.GetTotalCurrency(&Coin()).value, 5);
}

TEST_F(Shop, TheRefillChargesTheWholePriceItShowsForTheMissingTickets) {
    auto& tickets = At<TicketManager>("Managers/Campaign");
    // A negative amount takes tickets away: three of the five are missing afterwards.
    EconomicManager::GameWallet().AddCurrency(tickets.TicketCurrency().OfAmount(-3));
    // Exactly the price shown: three tickets at 3.21 come to 9.63, shown and charged as 10.
    EconomicManager::GameWallet().SpendCurrency(EconomicManager::GameWallet()[&Jewel()], false);
    EconomicManager::GameWallet().AddCurrency(10, &Jewel());
    Play("tap ShopTab\nwait 1\ndrag Shop/Offers 0 650\nwait 1.5\nexpect \"+3\"\nexpect Refill/Buy");
    EXPECT_EQ(At<ExchangeDisplay>("Refill").Price().value, 10);
    EXPECT_EQ(At<ExchangeDisplay>("Refill").Price().ToString(), "10");
    EXPECT_EQ(At<Engine::RichText>("Refill/Buy/Label").GetText(), "10");

    Play("tap Refill/Buy\nwait 1\nexpect Refill/Full\nexpect-not FundsPopup/Popup/Panel");
    EXPECT_EQ(tickets.GetTickets().IntValue(), 5);
    EXPECT_EQ(EconomicManager::GameWallet()[&Jewel()].value, 0);
    // A full refill offers nothing to buy, so another tap must not charge.
    Play("tap Refill\nwait 1");
    EXPECT_EQ(EconomicManager::GameWallet()[&Jewel()].value, 0);
}

TEST(RefillPrice, IsTheTicketsAtTheirPriceRoundedUpOnlyInAWholeCurrency) {
    using Discretion = Mercantile::Currency::Discretion;
    struct Case {
        double tickets;
        Discretion discretion;
        double price;
    };
    // The total is rounded, not the single ticket: three cost 10 and not 3 x 4 = 12. A hundred
    // come to 321 exactly, and rounding up must not turn that into 322.
    for (const Case& c :
         {Case{0, Discretion::Integer, 0}, Case{1, Discretion::Integer, 4}, Case{3, Discretion::Integer, 10},
          Case{100, Discretion::Integer, 321}, Case{3, Discretion::Float, 9.63}, Case{100, Discretion::Float, 321}}) {
        EXPECT_DOUBLE_EQ(RefillPinsDisplay::PriceOfTickets(c.tickets, c.discretion), c.price) << c.tickets;
    }
}

TEST_F(Shop, DuringAGameTheFundsPopupOpensTheStoreOnTheShortCurrencyAndTheGameGoesOn) {
    Play("duel 3 0 2 7 1 4 10 1 2 0 4 5 6 10\nwait 1");
    // Far more than the wallet holds, so the spending is refused and the funds popup appears over
    // the running game.
    EconomicManager::GameWallet().SpendCurrency({1'000'000, &Coin()});
    Play(
        "until FundsPopup/Popup/Panel/GetMore\nwait 0.5\ntap FundsPopup/Popup/Panel/GetMore\n"
        "until MidgameStore/Popup/Panel\nwait 1\nexpect "
        "MidgameStore/Popup/Panel/Offers/Viewport/Content/CoinExchanges/Coins1/Buy");
    // Read after the refusal and just before the purchase, so the 250 coins are those of the
    // exchange alone.
    const int coins = Balance(Coin());
    Play("tap Coins1/Buy\nwait 0.5");
    EXPECT_EQ(Balance(Coin()), coins + 250);

    // Another refusal closes it, and the game has gone on all the while.
    EconomicManager::GameWallet().SpendCurrency({1'000'000, &Coin()});
    Play("wait 1\nexpect-not MidgameStore/Popup/Panel\ntap FundsPopup/Popup/Panel/Ok\nwait 1\nexpect Board/Goal");
    EXPECT_TRUE(GameModeManager::Instance()->IsInGame());
}

TEST_F(Shop, TheMidgameStoreOpensUnscrolledForACurrencyThatNoLayoutSells) {
    auto& store = *UIManager::Instance()->FindPopup<MidgameStorePopupDisplay>();
    auto& ticket = Engine::Content().Load<Mercantile::Currency>("data/currencies/ticket");
    // No layout sells tickets, so the lookup comes back empty. Display() has to cope with that and
    // still show the offers from the top, starting with jewels.
    EXPECT_FALSE(store.GetOfferLayoutFor(ticket));
    EXPECT_TRUE(store.GetOfferLayoutFor(Coin()));
    store.Display(ticket);
    Play("wait 1\nexpect MidgameStore/Popup/Panel\nexpect Jewels1/Buy");
}

}  // namespace
