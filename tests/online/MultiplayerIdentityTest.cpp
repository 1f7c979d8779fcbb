/*
 * Starts the whole game against an in-memory backend and checks how the multiplayer identity
 * loads, uploads and corrects the player's record. StartWith provides the fake services in a hook
 * that runs as the game restarts, then lets a second pass, so a test begins after the login. The
 * tests change a rank or a name, run a few frames for the answer to arrive, and compare the
 * identity's values with the writes and refusals that the fake kept. The fake's refuse and kept
 * fields are changed in mid-test to turn later writes down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "OnlineStandIns.h"
#include "engine/base/Shared.h"
#include "engine/services/Backend.h"
#include "engine/services/Network.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "wire/Backend.h"

namespace {

using UserData = std::map<std::string, std::string>;
using Written = std::map<std::string, std::optional<std::string>>;

/// Logs in at once with the user data it holds, lets every build play, and keeps what is written unless told to refuse.
class FakeBackend final : public QuietBackend {
public:
    explicit FakeBackend(UserData userData) : userData(std::move(userData)) {}

    void LoginWithDevice(const std::string&, bool, Done<Engine::BackendLogin> done) override {
        done({.value = Engine::BackendLogin{.playerId = "0123456789ABCDEF", .token = "secret", .userData = userData}});
    }
    void GetTitleData(const std::vector<std::string>&, Done<std::map<std::string, std::string>> done) override {
        done({.value = std::map<std::string, std::string>{{"minVersionAndroid", "0.0.1"}}});
    }
    void UpdateUserData(const Written& data, Done<Engine::BackendNothing> done) override {
        // Refusing comes first and records nothing, so written.back() still shows the last write
        // that was taken.
        if (refuse) {
            done({.value = std::nullopt, .failure = "refused", .code = 1000});
            return;
        }
        // As the server, which keeps the rank and the highest rank: a write of others is refused, naming its own.
        std::string differs;
        // Only the keys present in both maps are compared, as text. With dp_r held at 90 and dp_mR
        // at 170, a write of dp_r alone as "100" is refused for dp_r and says nothing of dp_mR.
        for (const auto& [key, held] : kept) {
            if (const auto written = data.find(key); written != data.end() && written->second != std::to_string(held))
                differs += (differs.empty() ? "" : "; ") + Wire::Backend::KeptValueText(key, held);
        }
        // One differing key turns the whole write down: the keys that agree are not kept either.
        if (!differs.empty()) {
            refusals.push_back(differs);
            done({.value = std::nullopt, .failure = differs, .code = Wire::Backend::Code::kServerKeeps});
            return;
        }
        written.push_back(data);
        done({.value = Engine::BackendNothing{}});
    }

    UserData userData;
    bool refuse = false;
    std::map<std::string, std::int64_t> kept;
    std::vector<std::string> refusals;
    std::vector<Written> written;
};

// A whole record has these eight keys; leaving one out makes the identity ignore the rest. Every
// value is text, the numbers too.
const UserData kStored = {{"dp_u", "Stone Sage"}, {"dp_r", "120"}, {"dp_mR", "150"},  {"dp_lW", "[]"},
                          {"dp_bs", "[]"},        {"dp_p", "[]"},  {"dp_bp", "null"}, {"dp_t", "{}"}};

class MultiplayerIdentityTest : public GameTest {
protected:
    // The user data is copied into the hook, which runs later, as the game starts. Each start
    // makes a new fake and points backend at it, so writes recorded before a second StartWith are
    // not in the new one.
    void StartWith(const UserData& userData) {
        beforeGame = [this, userData] {
            backend = &Engine::Provide<Engine::BackendService>(std::make_shared<FakeBackend>(userData));
            Engine::Provide<Engine::Network>(std::make_shared<LocalNetwork>());
            Engine::Provide<OnlineIdentity>(std::make_shared<OnlineIdentityReceiver>());
        };
        Restart();
        RunSeconds(1);
    }

    static MultiplayerManager& Session() { return *MultiplayerManager::Instance(); }
    static MultiplayerIdentity& Identity() { return dynamic_cast<MultiplayerIdentity&>(*Session().GetIdentity()); }

    FakeBackend* backend = nullptr;
};

}  // namespace

TEST_F(MultiplayerIdentityTest, AFirstStartMakesANameAndUploadsTheWholeRecordBeforeConnecting) {
    StartWith({});
    EXPECT_EQ(Session().Status(), MultiplayerManager::MultiplayerStatus::Connected);
    ASSERT_EQ(backend->written.size(), 1U);
    const Written& record = backend->written[0];
    EXPECT_EQ(record.size(), 8U);
    const std::string name = *record.at("dp_u");
    ASSERT_TRUE(name.starts_with("Player#")) << name;
    // "Player#" is seven characters long, so the number starts at index 7; the bounds keep it at
    // five digits.
    const int number = std::stoi(name.substr(7));
    EXPECT_GE(number, 10000);
    EXPECT_LE(number, 99998);
    EXPECT_EQ(record.at("dp_r"), "0");
    EXPECT_EQ(Identity().Self()->username, name);
    EXPECT_TRUE(Identity().Confirmed());
    EXPECT_EQ(CharacterManager::Player().lastSessionBackendPlayerId, "0123456789ABCDEF");
    // The room's record carries the backend id, and no player id of its own.
    const MatchDuelPlayer match = Identity().GetMatchIdentity();
    EXPECT_EQ(match.playerFileId, "0123456789ABCDEF");
    EXPECT_EQ(match.username, name);
    EXPECT_TRUE(match.Id.empty());
}

TEST_F(MultiplayerIdentityTest, AStoredRecordIsAdoptedOnlyWhenItIsWhole) {
    StartWith(kStored);
    EXPECT_EQ(Identity().Self()->username, "Stone Sage");
    EXPECT_EQ(Identity().Self()->rank, 120);
    EXPECT_EQ(Identity().Self()->maxRank, 150);
    EXPECT_EQ(backend->written.at(0).at("dp_u"), "Stone Sage");

    // One missing key is enough: rank 120 is still in this data, yet the identity starts over with
    // a made name and rank 0.
    UserData partial = kStored;
    partial.erase("dp_t");
    StartWith(partial);
    EXPECT_TRUE(Identity().Self()->username.starts_with("Player#"));
    EXPECT_EQ(Identity().Self()->rank, 0);
}

TEST_F(MultiplayerIdentityTest, ARankOrANameIsWrittenAloneAndAppliedOnlyOnceTheBackendTookIt) {
    StartWith(kStored);
    // A rank below the highest leaves that at 150, and 200 then raises it to 200. The highest is
    // worked out locally: the write holds dp_r alone.
    Identity().UpdateRank(120);
    RunFrames(2);
    EXPECT_EQ(Identity().Self()->maxRank, 150);
    Identity().UpdateRank(200);
    RunFrames(2);
    EXPECT_EQ(Identity().Self()->maxRank, 200);
    EXPECT_EQ(backend->written.back(), (Written{{"dp_r", "200"}}));

    backend->refuse = true;
    Identity().UpdateUsername("Tide Caller");
    RunFrames(2);
    EXPECT_EQ(Identity().Username(), "Stone Sage");
    EXPECT_FALSE(CharacterManager::Player().changedPlayerUsername);
    backend->refuse = false;
    // The same name is sent a second time, since the refused try must leave neither the name nor
    // the flag changed.
    Identity().UpdateUsername("Tide Caller");
    RunFrames(2);
    EXPECT_EQ(Identity().Self()->username, "Tide Caller");
    EXPECT_TRUE(CharacterManager::Player().changedPlayerUsername);
    EXPECT_EQ(backend->written.back(), (Written{{"dp_u", "Tide Caller"}}));
}

TEST_F(MultiplayerIdentityTest, TheRanksSeeTheSessionsIdentityAndHearWhenTheBackendHoldsARank) {
    StartWith(kStored);
    OnlineIdentity& seen = *Engine::Provided<OnlineIdentity>();
    EXPECT_TRUE(seen.IsConfirmed());
    EXPECT_TRUE(seen.IsConnected());
    EXPECT_EQ(seen.StoredRank(), 120);
    EXPECT_EQ(seen.StoredMaxRank(), 150);
    EXPECT_EQ(seen.Username(), "Stone Sage");

    int told = 0;
    int stored = 0;
    {
        // A listener is told only while its owner lives.
        Engine::Tracked owner;
        seen.AddIdentityUpdatedListener(owner, [&told] { ++told; });
        seen.UpdateRank(160, [&stored] { ++stored; });
        RunFrames(2);
        EXPECT_EQ(stored, 1);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(seen.StoredMaxRank(), 160);
    }
    // The listener's owner is gone by now, so told stays at 1 while stored still counts. The
    // refused 170 calls neither and leaves the rank at 160.
    backend->refuse = true;
    seen.UpdateRank(170, [&stored] { ++stored; });
    RunFrames(2);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(seen.StoredRank(), 160);
    backend->refuse = false;
    seen.UpdateRank(180, [&stored] { ++stored; });
    RunFrames(2);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(told, 1);
}

TEST_F(MultiplayerIdentityTest, ARankThatTheServerRefusesForHoldingAnotherIsReplacedByTheServersSoTheNextIsTaken) {
    // The server counted a game that this identity never saw: it holds another rank and a higher highest rank.
    StartWith(kStored);
    backend->kept = {{"dp_r", 90}, {"dp_mR", 170}};
    OnlineIdentity& seen = *Engine::Provided<OnlineIdentity>();
    Engine::Tracked owner;
    int told = 0;
    int stored = 0;
    seen.AddIdentityUpdatedListener(owner, [&told] { ++told; });
    // The write of 100 meets the held 90 and is refused. The identity takes 90 from the refusal
    // and tells its listener, but the callback for a stored rank is not called. The highest stays
    // at 150, as the refusal named dp_r only.
    seen.UpdateRank(100, [&stored] { ++stored; });
    RunFrames(2);
    EXPECT_EQ(backend->refusals, (std::vector<std::string>{"dp_r is the server's, which holds 90"}));
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(seen.StoredRank(), 90);
    EXPECT_EQ(seen.StoredMaxRank(), 150);
    EXPECT_FALSE(Identity().RankWriteAwaited());

    // The next game's charge, counted from the server's rank, is what the server holds after it.
    backend->kept["dp_r"] = 80;
    seen.UpdateRank(80, [&stored] { ++stored; });
    RunFrames(2);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(backend->written.back(), (Written{{"dp_r", "80"}}));

    // The whole record carries the highest rank too: refused for it, it takes the server's and is sent again.
    const std::size_t before = backend->written.size();
    // dp_r is 80 on both sides, so the refusal names dp_mR alone, 150 against 170. Two writes go
    // out, one refused and one taken, which is why this runs four frames and expects one more
    // entry in written.
    Identity().UpdateIdentity();
    RunFrames(4);
    EXPECT_EQ(backend->refusals.back(), "dp_mR is the server's, which holds 170");
    EXPECT_EQ(seen.StoredMaxRank(), 170);
    ASSERT_EQ(backend->written.size(), before + 1);
    EXPECT_EQ(backend->written.back().at("dp_r"), "80");
    EXPECT_EQ(backend->written.back().at("dp_mR"), "170");
    EXPECT_EQ(backend->refusals.size(), 2U);
}
