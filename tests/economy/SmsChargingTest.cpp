/*
 * Tests charging by text message: splitting a price into coded amounts, choosing between built-in
 * and downloaded codes, showing local prices and reading a downloaded code list. Code sets are
 * built in memory, and lists are read from JSON text, first with chosen faults and then with
 * random damage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "economy/shop/SmsCharging.h"
#include "engine/base/Format.h"
#include "support/Soak.h"

namespace {

using PriceCode = Dough::SmsCodeSet::PriceCode;

/// Keeps downloaded codes, as the player's record does.
class Downloaded : public Engine::Asset, public Dough::SmsCodeSet::SMSCodeProvider {
public:
    std::vector<PriceCode>& Codes() override { return codes; }
    std::vector<PriceCode> codes;
};

// A refused price has no value and becomes an empty list, so the empty rows in the table below
// stand for refusal.
std::vector<float> Amounts(const std::optional<std::vector<PriceCode>>& codes) {
    std::vector<float> amounts;
    if (codes) {
        for (const PriceCode& code : *codes)
            amounts.push_back(code.amount);
    }
    return amounts;
}

std::unique_ptr<Dough::SmsCodeSet> Set(std::vector<PriceCode> codes) {
    auto set = std::make_unique<Dough::SmsCodeSet>();
    set->codes = std::move(codes);
    return set;
}

}  // namespace

TEST(SmsCodeSet, SplitsAPriceLargestFirstAndOnlyWhereTheCodesPayItExactly) {
    // Deliberately unsorted, with two codes that must not be used. If the empty code for 1
    // counted, 63 could be paid as 50 + 10 + 1 + 1 + 1; if Half counted, 100.9 would not stop at
    // 50 + 50.
    const auto set = Set({{"U5", 5}, {"U50", 50}, {"U10", 10}, {"Half", 0.5f}, {"", 1}});
    struct Case {
        float price;
        std::vector<float> codes;
    };
    const Case cases[] = {
        {70, {50, 10, 10}},
        {65, {50, 10, 5}},
        {5, {5}},
        {100.9f, {50, 50}},
        // A remainder that no code pays, a price below every code, and nothing at all are not sold.
        {63, {}},
        {4, {}},
        {0, {}},
        {-10, {}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(Amounts(set->GetCodes(each.price)), each.codes) << each.price;
}

TEST(SmsCodeSet, UsesTheDownloadedCodesWheneverThereAreAny) {
    Downloaded provider;
    const auto set = Set({{"U50", 50}});
    set->provider = &provider;
    // An attached provider without codes changes nothing: the set's own U50 still pays.
    EXPECT_EQ(Amounts(set->GetCodes(50)), (std::vector<float>{50}));
    provider.codes = {{"D20", 20}, {"D30", 30}};
    // Once there are downloaded codes, U50 is ignored and 50 is paid as 30 + 20, largest first
    // although listed the other way round.
    EXPECT_EQ(Amounts(set->GetCodes(50)), (std::vector<float>{30, 20}));
    // The largest code is taken while it fits: 30 + 30 leaves 10, which nothing pays. The split is
    // not retried as 30 + 20 + 20.
    EXPECT_FALSE(set->GetCodes(70).has_value());
}

TEST(LocalPriceSet, GivesAWholePriceInTheLocalCurrencyOrNoneForAnUnknownProduct) {
    const auto prices = std::make_unique<Dough::LocalPriceSet>();
    prices->currencyName = "RUB";
    // With a product listed twice the first entry counts, and its fraction is cut off: 70.9 gives
    // 70.
    prices->localPrices = {{"pouch", 70.9f}, {"pouch", 10}};
    EXPECT_EQ(prices->GetPrice("pouch"), 70);
    EXPECT_EQ(prices->GetPriceString("pouch"), "70 RUB");
    // Product names are matched by exact case.
    EXPECT_FALSE(prices->GetPrice("Pouch").has_value());
    EXPECT_EQ(prices->GetPriceString("hoard"), "--");
}

TEST(SmsCodeList, LeavesOutWhatCannotBeChargedAndRefusesAListWithNothingLeft) {
    const auto read = Dough::ReadPriceCodes(
        R"({"codes": [{"amount": 50, "code": "U50"}, {"amount": 0, "code": "Z"}, {"amount": -5, "code": "N"},
                      {"amount": 2.5, "code": "F"}, {"amount": 1e30, "code": "H"}, {"code": "M"}, {"amount": 3},
                      {"amount": 3, "code": ""}, {"amount": 3, "code": "a b"}, {"amount": 10, "code": "U10"}],
            "other": true})");
    ASSERT_TRUE(read.has_value());
    // Only U50 and U10 survive. Amounts that are zero, negative, fractional, huge or missing drop
    // out, as do codes that are missing, empty or contain a space; one bad entry doesn't spoil the
    // rest.
    ASSERT_EQ(read->size(), 2U);
    EXPECT_EQ((*read)[0].smsCode, "U50");
    EXPECT_EQ((*read)[1].amount, 10);
    for (const std::string& body :
         std::vector<std::string>{"", "not json", "[]", "{}", R"({"codes": {}})", R"({"codes": []})",
                                  R"({"codes": [{"amount": 0, "code": "Z"}]})", R"({"codes": [1, "two", null]})",
                                  "{\"codes\": [" + std::string(1 << 20, ' ') + "]}"}) {
        EXPECT_FALSE(Dough::ReadPriceCodes(body).has_value()) << body.substr(0, 60);
    }
}

TEST(SmsCodeList, NoDamagedListGivesACodeBelowOneOrAnEmptyCode) {
    // A fixed seed, so a failure can be repeated with the same library.
    std::mt19937 random(11);
    const std::string good = R"({"codes": [{"amount": 50, "code": "U50"}, {"amount": 10, "code": "U10"}]})";
    // Mostly characters that JSON itself uses, so that many damaged texts still parse and reach
    // the checks on single codes.
    const std::string junk = "{}[]\":,0123456789.-eE nul";
    const int rounds = SoakRounds(100);
    for (int round = 0; round < rounds; ++round) {
        std::string body = good;
        const int damage = std::uniform_int_distribution(1, 6)(random);
        for (int i = 0; i < damage; ++i) {
            const auto at = std::uniform_int_distribution<std::size_t>(0, body.size() - 1)(random);
            body[at] = junk[std::uniform_int_distribution<std::size_t>(0, junk.size() - 1)(random)];
        }
        const auto read = Dough::ReadPriceCodes(body);
        // Refusing a damaged list is a good result; just the lists that are accepted have to prove
        // their codes.
        if (!read)
            continue;
        for (const PriceCode& code : *read) {
            ASSERT_GE(code.amount, 1) << body;
            // Going through int and back changes any fraction, so equality means a whole amount.
            ASSERT_EQ(code.amount, static_cast<float>(static_cast<int>(code.amount))) << body;
            ASSERT_FALSE(code.smsCode.empty()) << body;
        }
    }
}
