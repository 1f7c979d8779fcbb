/*
 * Plays purchases by text message from the tap on a pack to the grant, with the game in the test
 * program and a server process beside it that answers each code as kOutcomes lays down. The suite
 * shares one server, and the fixture's constructor points each game at it. After a purchase the
 * tests compare three accounts of it: the page on the screen, the balances in the wallet and the
 * ledger that the server keeps. Calls that are answered later are followed by running the game
 * until their answer is in.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "economy/EconomicManager.h"
#include "economy/shop/PurchaseManager.h"
#include "economy/shop/SmsCharging.h"
#include "economy/shop/StoreServices.h"
#include "economy/shop/VupaPaymentDisplay.h"
#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "engine/content/ContentLibrary.h"
#include "engine/services/Backend.h"
#include "engine/services/Http.h"
#include "engine/storage/JsonValue.h"
#include "goods/wallet/Currency.h"
#include "support/GameTest.h"
#include "support/ServerProcess.h"
#include "support/Soak.h"
#include "support/TemporaryFolder.h"
#include "ui/framework/Page.h"
#include "wire/Payments.h"

namespace {

/// A network that is there for purchases, but not for installing the payment service's app.
struct Unreachable : Connectivity {
    // Both answers matter: this one lets a purchase begin, and the one below then stops the
    // installation. With both false the test could not tell which check ended the purchase.
    bool ConfirmConnected() override { return true; }
    bool IsReachable() override { return false; }
};

/// 50 and 10 pay (10 answers in capitals), 5 is refused, 3 is never answered, and 7 pays after a while.
constexpr std::string_view kOutcomes = R"({"devPayments": {"codes": [
    {"code": "U50", "amount": 50, "reply": "Success", "afterSeconds": 1},
    {"code": "U10", "amount": 10, "reply": "SUCCESS", "afterSeconds": 1},
    {"code": "U7", "amount": 7, "reply": "Success", "afterSeconds": 5},
    {"code": "U5", "amount": 5, "reply": "Insufficient balance", "afterSeconds": 1},
    {"code": "U3", "amount": 3, "reply": null}]}})";

/// A server of the tests' own with the payment service of development runs, beside the test program.
class DevServer {
public:
    // Starts the server on port 0, which makes the system choose a free port, so that runs side by
    // side do not collide. The server writes the chosen port to a file, from which Url reads it.
    // The server program is looked for in the folder of the running test program, not in the
    // working directory.
    DevServer() {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the server that reads it is started.
        std::ofstream(folder.Path() + "/settings.json") << kOutcomes;
        const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ulvaro-server";
        std::vector<std::string> arguments = {program,
                                              "--listen",
                                              "127.0.0.1:0",
                                              "--port-file",
                                              folder.Path() + "/port",
                                              "--data-dir",
                                              folder.Path() + "/data",
                                              "--config",
                                              folder.Path() + "/settings.json",
                                              "--dev-payments"};
        pid = ServerProcess::Start(std::move(arguments), folder.Path() + "/log", folder.Path() + "/port");
    }
    // Waits for the process to end after asking it to. The folder is a member and is destroyed
    // after this body, so the server has stopped writing its log and data by the time they are
    // deleted.
    ~DevServer() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // A copy would signal and reap the same process a second time.
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // The port is read from the file at each call; nothing is cached.
    std::string Url() const { return "http://127.0.0.1:" + ServerProcess::FirstLine(folder.Path() + "/port"); }
    // Reads the whole log as it stands at the moment of the call, while the server may still be
    // adding to it.
    std::string Log() const {
        std::ifstream file(folder.Path() + "/log");
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    TemporaryFolder folder;
    pid_t pid = -1;
};

std::unique_ptr<DevServer> server;

// Needs a running server. It is called from the fixture's constructor, and googletest runs
// SetUpTestSuite before it builds the first fixture, so the pointer is set by then.
App::Options DevelopmentRun() {
    App::Options options;
    options.server = server->Url();
    options.isDevelopmentRun = true;
    return options;
}

class SmsPayments : public GameTest {
protected:
    static void SetUpTestSuite() { server = std::make_unique<DevServer>(); }
    // Stops the server here rather than when the program's globals are destroyed.
    static void TearDownTestSuite() { server.reset(); }

    SmsPayments() : GameTest(DevelopmentRun()) {}

    // Leaves the game on the Jewels page with the service available and its app installed, so that
    // a tap on a pack leads to the price without an installation. Tests that want the installation
    // set isInstalled back to false.
    void SetUp() override {
        Play(R"(set Purchase PurchaseManager.serviceAvailable true
                set Purchase PurchaseManager.isInstalled true
                wait 0.5
                tap Jewels
                wait 1)");
        token = LogIn();
    }

    // Turns a short name into the path of an asset, "jewel" becoming data/currencies/jewel, and
    // looks the wallet up by the address of the loaded currency.
    static float Balance(std::string_view currency) {
        return EconomicManager::GameWallet()[&Engine::Content().Load<Mercantile::Currency>("data/currencies/" +
                                                                                           std::string(currency))]
            .value;
    }
    static VupaPaymentDisplay& Popup() { return At<VupaPaymentDisplay>("SmsPopup"); }
    static bool Showing(std::string_view page) {
        return NodeAt(std::string("SmsPopup/Popup/Panel/Pages/") + std::string(page)).Find<Tamsel::Page>()->IsShowing();
    }
    // Changes the price in the manager's own list, so a purchase begun afterwards sees it. A
    // product that is not in the list changes nothing and raises no failure.
    static void SetPrice(const std::string& product, float price) {
        for (auto& entry : PurchaseManager::Instance()->vupaPaymentPrices->localPrices) {
            if (entry.productId == product)
                entry.localPrice = price;
        }
    }

    /// The test's own login of the game's device, for reading the ledger.
    std::string LogIn() {
        // The callback writes to this local by reference, so the method stays here and runs the
        // game until it is filled.
        std::optional<std::string> got;
        Engine::Provided<Engine::BackendService>()->LoginWithDevice(
            Engine::Shared<Engine::Device>().deviceKey, true,
            [&got](const Engine::BackendResult<Engine::BackendLogin>& login) {
                // A failed login becomes an empty token instead of no value, so the wait below
                // ends in either case and the expectation after it reports the failure.
                got = login.Succeeded() ? login.value->token : "";
            });
        RunUntil([&] { return got.has_value(); }, "the login");
        EXPECT_FALSE(got->empty());
        return *got;
    }

    // Asks the server anew at each call, with the token of the test's own login. The tests take
    // one ledger before a purchase and one after it, and judge by the difference.
    Wire::Payments::Ledger Ledger() {
        std::optional<Engine::HttpResponse> got;
        Engine::Provided<Engine::HttpClient>()->Send({.method = "GET",
                                                      .url = server->Url() + "/dev/payments/ledger",
                                                      .headers = {{"Authorization", "Bearer " + token}},
                                                      .body = {}},
                                                     [&got](const Engine::HttpResponse& response) { got = response; });
        RunUntil([&] { return got.has_value(); }, "the ledger");
        EXPECT_TRUE(got->Succeeded()) << got->status;
        return Wire::Payments::Ledger::Read(Engine::JsonValue::Parse(got->body));
    }

    /// Buys a pack, confirms the price, and waits for the purchase to end.
    void BuyAndConfirm(const std::string& pack) {
        Play("tap " + pack + "/Buy\nuntil SmsPopup/Popup/Panel/Pages/Confirm/Pay\nwait 0.5");
        // The short wait lets the charge begin. Without it the condition below could hold before
        // anything was sent.
        Play("tap SmsPopup/Popup/Panel/Pages/Confirm/Pay\nwait 0.1");
        // The long limit leaves room for a code that is never answered, where the charge ends by
        // the game's own waiting time.
        RunUntil([] { return !Popup().IsCharging(); }, "the end of the charge", 120);
        // Gives the popup time to move on to the page of the result before the caller looks at it.
        RunSeconds(1);
    }

    /// Neither the server's log nor the game's holds the token of a login.
    void ExpectNoTokenInTheLogs() const {
        EXPECT_EQ(server->Log().find(token), std::string::npos);
        std::ifstream file(GetOptions().dataFolder + "/ulvaro.log");
        const std::string log{std::istreambuf_iterator<char>(file), {}};
        // A file that is missing or empty would pass the searches below without proving anything.
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(log.find(token), std::string::npos);
        EXPECT_EQ(log.find(Engine::Shared<Engine::Device>().deviceKey), std::string::npos);
    }

    std::string token;
};

}  // namespace

TEST_F(SmsPayments, EachWayThatAChargeEndsAgreesWithTheLedgerAndThePurse) {
    // One purchase and what it must leave behind. The jewels and purse are gains over the balances
    // before the purchase, not totals.
    struct Case {
        const char* pack;
        const char* product;
        float price;
        const char* page;
        std::vector<std::string> messages;
        float jewels;
        float purse;
    };
    // The order of the rows counts, since the purse carries over. It holds 0 until the third row
    // leaves 60 in it. The fourth price, 63, is still above that, so messages are sent again, and
    // the purse ends at 120. A cheaper row placed after these would be offered payment from the
    // purse.
    const Case cases[] = {
        // No split pays 4 exactly: nothing is sent, nothing granted.
        {"Jewels1", "jewels_pouch", 4, "Failed", {}, 0, 0},
        // 50, 10, 10: paid and granted once.
        {"Jewels1",
         "jewels_pouch",
         70,
         "Completed",
         {"Ulvaro SMSUnit:1|3", "Ulvaro SMSUnit:2|3", "Ulvaro SMSUnit:3|3"},
         20,
         0},
        // 50, 10, then 5 is refused: what was taken goes into the purse.
        {"Jewels2",
         "jewels_pile",
         65,
         "Failed",
         {"Ulvaro SMSUnit:1|3", "Ulvaro SMSUnit:2|3", "Ulvaro SMSUnit:3|3"},
         0,
         60},
        // 50, 10, then 3 is never answered: after the wait, the same.
        {"Jewels4",
         "jewels_hoard",
         63,
         "Failed",
         {"Ulvaro SMSUnit:1|3", "Ulvaro SMSUnit:2|3", "Ulvaro SMSUnit:3|3"},
         0,
         60},
    };
    for (const Case& each : cases) {
        SetPrice(each.product, each.price);
        const float jewels = Balance("jewel");
        const float purse = Balance("purse");
        // Earlier rows have left their entries in the ledger, so this one marks where the new
        // entries begin.
        const auto before = Ledger();
        BuyAndConfirm(each.pack);
        EXPECT_TRUE(Showing(each.page)) << each.product << " at " << each.price;
        const auto after = Ledger();
        std::vector<std::string> messages;
        // Skips as many entries as there were before, which counts on the ledger adding new ones
        // at its end. A refused or unanswered message is listed too: at 65 there are three
        // messages, though just two of them were paid.
        for (auto entry = after.entries.begin() + static_cast<long>(before.entries.size());
             entry != after.entries.end(); ++entry)
            messages.push_back(entry->message);
        EXPECT_EQ(messages, each.messages) << each.product << " at " << each.price;
        EXPECT_EQ(Balance("jewel") - jewels, each.jewels) << each.product << " at " << each.price;
        EXPECT_EQ(Balance("purse") - purse, each.purse) << each.product << " at " << each.price;
        // A granted pack costs its full price; otherwise the sum taken equals what the purse
        // gained. At 65 the codes for 50 and 10 pay and the one for 5 does not, so 60 is charged
        // and 60 goes to the purse. At 4 both are 0.
        EXPECT_EQ(static_cast<float>(after.charged - before.charged), each.jewels > 0 ? each.price : each.purse);
        // Closes the popup, so that the next row can tap a pack in the shop behind it.
        Play("tap SmsPopup/Popup/Panel/Pages/" + std::string(each.page) + "/Ok\nwait 1");
    }

    // The purse now pays a pack of at most 60 without a message.
    const auto before = Ledger();
    Play(R"(tap Jewels3/Buy
            until SmsPopup/Popup/Panel/Pages/ConfirmPurse/PayFromPurse
            wait 0.5
            tap SmsPopup/Popup/Panel/Pages/ConfirmPurse/PayFromPurse
            wait 1)");
    EXPECT_TRUE(Showing("Completed"));
    // The rows left 120 in the purse, and this pack, sold at the price it has in the game's data,
    // takes 60 of it.
    EXPECT_EQ(Balance("purse"), 60);
    EXPECT_EQ(Ledger().entries.size(), before.entries.size());
    ExpectNoTokenInTheLogs();
}

TEST_F(SmsPayments, TheBarHeadsForItsStartThenFollowsTheProgressAndFillsOnSuccess) {
    // 7 is paid by the single code that answers after 5 seconds, which is slow enough to look at
    // the bar on its way.
    SetPrice("jewels_pouch", 7);
    Play("tap Jewels1/Buy\nuntil SmsPopup/Popup/Panel/Pages/Confirm/Pay\nwait 0.5");
    // The waits from here on add up from the tap on Pay: 2.8 s at the first look, 4.7 s at the
    // second, 5.3 s just after the answer and 6.3 s at the end. A change to one of them moves all
    // the later looks.
    Play("tap SmsPopup/Popup/Panel/Pages/Confirm/Pay\nwait 2.8");
    EXPECT_NEAR(Popup().ShownProgress(), 0.3f, 0.01f);
    RunSeconds(1.9f);
    // 0.7 of the way after 3 s: (0.3 + 0.7) / 1.3.
    EXPECT_GT(Popup().ShownProgress(), 0.5f);
    // 1 / 1.3 is about 0.77, the most the bar may show before the answer has come; the rest of its
    // way is kept for the success.
    EXPECT_LE(Popup().ShownProgress(), 1 / 1.3f + 0.001f);
    // The back key and the backdrop leave a charge on the screen.
    Play("back\nwait 0.3");
    EXPECT_TRUE(Showing("Processing"));
    // The success after 5 s fills the bar, and the pack is granted half a second later.
    RunSeconds(0.3f);
    EXPECT_TRUE(Popup().IsCharging());
    EXPECT_GT(Popup().ShownProgress(), 1 / 1.3f);
    RunSeconds(1);
    EXPECT_NEAR(Popup().ShownProgress(), 1, 0.02f);
    EXPECT_TRUE(Showing("Completed"));
    // The purse of jewels starts at 10, and the pack adds 20.
    EXPECT_EQ(Balance("jewel"), 30);
}

TEST_F(SmsPayments, APurchasePutAwayBeforeItsChargeEndsThereAndALaterOneGrantsOnlyItself) {
    // The app turns up as installed while the popup is still on its Installing page, and the
    // purchase goes on to the price by itself. It is then cancelled there, before a message is
    // sent.
    Play(R"(set Purchase PurchaseManager.isInstalled false
            tap Jewels1/Buy
            until SmsPopup/Popup/Panel/Pages/Installing/Stop
            wait 1.5
            set Purchase PurchaseManager.isInstalled true
            until SmsPopup/Popup/Panel/Pages/Confirm/Pay
            wait 0.5
            tap SmsPopup/Popup/Panel/Pages/Confirm/Cancel
            wait 1)");
    // Read after the cancelled purchase, so the 240 below belongs to the second pack alone.
    const float jewels = Balance("jewel");
    BuyAndConfirm("Jewels3");
    EXPECT_TRUE(Showing("Completed"));
    EXPECT_EQ(Balance("jewel") - jewels, 240);
    std::vector<std::string> kinds;
    for (const auto& entry : Ledger().entries)
        kinds.push_back(entry.kind);
    // The whole ledger is compared, not a difference, although the server has served other tests.
    // This holds as long as each test logs in as a player of its own. The cancelled purchase left
    // its installation here and no message.
    EXPECT_EQ(kinds, (std::vector<std::string>{"install", "sms", "sms"}));
    Play("tap SmsPopup/Popup/Panel/Pages/Completed/Ok\nwait 1");

    // Two packs tapped in quick succession: only the later is bought.
    Play("tap Jewels2/Buy\ntap Jewels1/Buy\nwait 0.1");
    // This taps Jewels1/Buy once more before it confirms, and the total below still allows for one
    // pouch only.
    BuyAndConfirm("Jewels1");
    EXPECT_TRUE(Showing("Completed"));
    EXPECT_EQ(Balance("jewel") - jewels, 240 + 20);
}

TEST_F(SmsPayments, ManyChargesOfRandomCodesEachEndOnceAsTheLedgerSays) {
    // The fixed seed draws the same prices on each run with the same standard library, so a round
    // that failed can be repeated.
    std::mt19937 random(7);
    const int codes[] = {50, 10, 7, 5, 3};
    const int rounds = SoakRounds(6);
    for (int round = 0; round < rounds; ++round) {
        float price = 0;
        const int count = std::uniform_int_distribution(1, 4)(random);
        // Adds up one to four codes, so the price lies between 3 and 200. The draw does not decide
        // the outcome: 7 and 3 make 10, which the code for 10 pays alone. That is why the page is
        // asked below whether the pack was granted.
        for (int i = 0; i < count; ++i)
            price += static_cast<float>(codes[std::uniform_int_distribution(0, 4)(random)]);
        SetPrice("jewels_pouch", price);
        const float jewels = Balance("jewel");
        const float purse = Balance("purse");
        const auto before = Ledger();
        BuyAndConfirm("Jewels1");
        const auto after = Ledger();
        const float taken = static_cast<float>(after.charged - before.charged);
        const bool granted = Showing("Completed");
        // The assertions stop the test at the first bad round, because each round builds on the
        // balances that the one before it left.
        ASSERT_TRUE(granted || Showing("Failed")) << "round " << round << " at " << price;
        ASSERT_LE(after.entries.size() - before.entries.size(), 6U);
        if (granted) {
            // Comparing floats for equality is exact here, as the sums are small whole numbers.
            ASSERT_EQ(taken, price) << "round " << round;
            ASSERT_EQ(Balance("jewel") - jewels, 20) << "round " << round;
            ASSERT_EQ(Balance("purse"), purse) << "round " << round;
        } else {
            ASSERT_EQ(Balance("jewel"), jewels) << "round " << round << " at " << price;
            // A charge that ended halfway must not lose money: what the ledger took has to be in
            // the purse, down to the last unit.
            ASSERT_EQ(Balance("purse") - purse, taken) << "round " << round << " at " << price;
        }
        Play(std::string("tap SmsPopup/Popup/Panel/Pages/") + (granted ? "Completed" : "Failed") + "/Ok\nwait 1");
        // The purse would pay later packs without a message; it is spent so that every round is charged.
        EconomicManager::GameWallet().SpendCurrency(
            {Balance("purse"), &Engine::Content().Load<Mercantile::Currency>("data/currencies/purse")}, false);
    }
    ExpectNoTokenInTheLogs();
}

TEST_F(SmsPayments, WithoutTheInternetTheServicesAppCannotBeInstalled) {
    // Replaces the service after SetUp has run, so the shop was opened and the login made with the
    // one before.
    Engine::Provide<Connectivity>(std::make_shared<Unreachable>());
    Play(R"(set Purchase PurchaseManager.isInstalled false
            tap Jewels1/Buy
            until SmsPopup/Popup/Panel/Pages/Installing/Stop
            wait 1.5)");
    EXPECT_TRUE(Showing("Disconnected"));
    Play("tap SmsPopup/Popup/Panel/Pages/Disconnected/Ok\nwait 1");
    EXPECT_FALSE(Popup().IsDisplayed());
    EXPECT_TRUE(Ledger().entries.empty());
    // 10 is the balance that the game starts with, so nothing was granted.
    EXPECT_EQ(Balance("jewel"), 10);
}
