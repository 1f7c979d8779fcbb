/*
 * Checks how BackendPlayer turns a record into text entries under short keys with a group prefix,
 * and how it builds the record again from the data that came with the login. FakeBackend collects
 * the writes and refuses every read by id, so a record read back can only come from the UserData
 * that a test puts into BackendAuth. The last test covers the shortening of keys without a player
 * or a backend.
 */
#include <gtest/gtest.h>

#include "OnlineStandIns.h"
#include "online/backend/BackendAuth.h"
#include "online/backend/BackendPlayer.h"
#include "support/EngineTest.h"

namespace {

/// A record like the duel player's, with fields of each kind that the backend keeps.
struct PlayerCard final : Record<PlayerCard> {
    // Short keys are chosen so that the names of one type differ. Rank becomes "r", but balls and
    // backdrop share their first letter and become "bs" and "bp". A field added here can therefore
    // change the keys that the tests expect.
    static void Describe(Engine::TypeBuilder<PlayerCard>& type) {
        type.Base<SelfSerializer>()
            .Field("username", &PlayerCard::username)
            .Field("rank", &PlayerCard::rank)
            .Field("maxRank", &PlayerCard::maxRank)
            .Field("balls", &PlayerCard::balls)
            .Field("backdrop", &PlayerCard::backdrop)
            .Field("traits", &PlayerCard::traits)
            .Field("id_", &PlayerCard::id_);
    }

    void SetPlayerId(const std::string& id) { playerId = id; }

    std::string username;
    std::int64_t rank = 0;
    std::int64_t maxRank = 0;
    std::vector<std::string> balls;
    std::string backdrop;
    std::map<std::string, std::string> traits;
    /// Never travels.
    std::string id_;
    // Not among the described fields, so it is neither written nor read as data; GetSelf is
    // expected to fill it with the account's BackendId.
    std::string playerId;
};

/// Keeps what was written, and answers at once on the next fixed step.
class FakeBackend final : public QuietBackend {
public:
    void UpdateUserData(const std::map<std::string, std::optional<std::string>>& data,
                        Done<Engine::BackendNothing> done) override {
        written.push_back(data);
        done({.value = Engine::BackendNothing{}});
    }
    void GetUserData(const std::string&, const std::vector<std::string>&,
                     Done<std::map<std::string, std::string>> done) override {
        // The lookup of an unknown account relies on this code being turned into the
        // player-not-found condition.
        done({.value = std::nullopt, .failure = "No such player", .code = 1030});
    }

    std::vector<std::map<std::string, std::optional<std::string>>> written;
};

class BackendPlayerTest : public EngineTest {
protected:
    // Members are initialised in the order of their declaration, which must stay as it is: the
    // backend is provided before Auth is spawned, and the player takes the address of auth.
    BackendPlayerTest()
        : backend(Engine::Provide<Engine::BackendService>(std::make_shared<FakeBackend>())),
          auth(*Spawn("{name: Auth, BackendAuth: {}}").Find<BackendAuth>()),
          player(&auth) {
        player.SetGroupName<PlayerCard>("dp");
    }

    FakeBackend& backend;
    BackendAuth& auth;
    BackendPlayer player;
};

}  // namespace

TEST_F(BackendPlayerTest, GroupsTheShortKeysOfARecordsType) {
    EXPECT_EQ(Optimize<PlayerCard>::Field("maxRank"), "mR");
    EXPECT_EQ(player.Group<PlayerCard>(Optimize<PlayerCard>::Field("maxRank")), "dp_mR");
    EXPECT_EQ(player.UnGroup<PlayerCard>("dp_mR"), "mR");
    // A key without the group's prefix comes back unchanged.
    EXPECT_EQ(player.UnGroup<PlayerCard>("saveData"), "saveData");
}

TEST_F(BackendPlayerTest, WritesARecordWholeAsTextsAndOneFieldAlone) {
    PlayerCard card;
    card.username = "Player#48213";
    card.balls = {"3", "7"};
    card.backdrop = "12";
    card.traits = {{"Skin", "C08040FF"}};
    card.id_ = "stays home";
    player.UpdateUser(card);
    // The field is given by its long name and is written under its short, grouped key, "dp_r".
    player.UpdateUser<PlayerCard>("rank", "120", false);
    ASSERT_EQ(backend.written.size(), 2U);
    const auto& whole = backend.written[0];
    // Six of the seven described fields: id_ is held back although it has a value, while the
    // untouched rank is written as "0".
    EXPECT_EQ(whole.size(), 6U);
    EXPECT_EQ(whole.at("dp_u"), "Player#48213");
    EXPECT_EQ(whole.at("dp_r"), "0");
    // Lists and maps are written as JSON text, where plain strings such as the username go without
    // quotes.
    EXPECT_EQ(whole.at("dp_bs"), R"(["3","7"])");
    EXPECT_EQ(whole.at("dp_t"), R"({"Skin":"C08040FF"})");
    EXPECT_EQ(backend.written[1], (std::map<std::string, std::optional<std::string>>{{"dp_r", "120"}}));
}

TEST_F(BackendPlayerTest, ReadsItsOwnRecordBackFromTheLoginsData) {
    auth.BackendId = "0123456789ABCDEF";
    auth.UserData = {{"dp_u", "Player#1"}, {"dp_r", "120"}, {"dp_mR", "130"},
                     {"dp_bs", "[3, 7]"},  {"dp_bp", "12"}, {"dp_t", R"({"Skin":"C08040FF"})"},
                     {"saveData", "{}"}};
    EXPECT_TRUE(player.IsSelfPresent<PlayerCard>());
    const PlayerCard card = player.GetSelf<PlayerCard>();
    EXPECT_EQ(card.username, "Player#1");
    EXPECT_EQ(card.rank, 120);
    EXPECT_EQ(card.maxRank, 130);
    // Numbers stored for texts read back as their decimal texts.
    EXPECT_EQ(card.balls, (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(card.traits.at("Skin"), "C08040FF");
    EXPECT_EQ(card.playerId, "0123456789ABCDEF");

    auth.UserData.erase("dp_t");
    // One missing key out of six is enough for the record to count as absent.
    EXPECT_FALSE(player.IsSelfPresent<PlayerCard>());
    auth.UserData["dp_t"] = "not JSON";
    // Text that does not parse leaves its field empty and does not make the whole read fail.
    EXPECT_TRUE(player.GetSelf<PlayerCard>().traits.empty());
}

TEST_F(BackendPlayerTest, AnUnknownAccountFailsAsPlayerNotFound) {
    std::string condition;
    player.GetUser<PlayerCard>("0000000000000000").Catch([&](const std::string& failure) { condition = failure; });
    // Gives the failure time to reach the handler, which may not run within the call.
    RunFrames(2);
    // The condition is what stands before the first colon; without a colon, substr takes the whole
    // text.
    EXPECT_EQ(condition.substr(0, condition.find(':')), BackendPlayer::kPlayerNotFound);
}

TEST(KeyShortener, TellsNamesApartByTheFirstPatternThatCan) {
    using Keys = std::map<std::string, std::string, std::less<>>;
    EXPECT_EQ(
        OptimizerBase::Shorten({"actionInfoType", "actionInfo", "provider", "lifetime", "received"}),
        (Keys{
            {"actionInfoType", "aIT"}, {"actionInfo", "aI"}, {"provider", "p"}, {"lifetime", "l"}, {"received", "r"}}));
    EXPECT_EQ(OptimizerBase::Shorten({"moveIndex", "playerIndex", "slotIndex"}),
              (Keys{{"moveIndex", "mI"}, {"playerIndex", "pI"}, {"slotIndex", "sI"}}));
    EXPECT_EQ(OptimizerBase::Shorten({"timeCreated", "timeExpired"}),
              (Keys{{"timeCreated", "tC"}, {"timeExpired", "tE"}}));
    EXPECT_EQ(OptimizerBase::ApplyPattern(2, "playerIndex"), "plyrIndx");
    EXPECT_EQ(OptimizerBase::ApplyPattern(2, "powerupId"), "pwrpId");
    // A short key that belongs to no field throws instead of returning an empty name.
    EXPECT_THROW(OptimizerBase::DeLookup(Engine::TypeOf<PlayerCard>(), "x"), std::out_of_range);
    EXPECT_EQ(OptimizerBase::DeLookup(Engine::TypeOf<PlayerCard>(), "mR"), "maxRank");
}
