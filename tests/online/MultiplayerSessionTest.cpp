/*
 * Takes the multiplayer session from login to connected, and into its failures, against a fake
 * network, backend and identity. Start spawns the managers from scene text; after that a test
 * moves engine time, changes the network's reachability or ping delay, and answers the held logins
 * itself. A good login leads on to the version check and then to the identity step, which confirms
 * the session. Status changes and connection events are collected by two listener classes, so a
 * test can check their order and that nothing more was told.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OnlineStandIns.h"
#include "engine/base/Time.h"
#include "engine/services/Backend.h"
#include "engine/services/Network.h"
#include "foundation/core/Initializer.h"
#include "online/backend/BackendAuth.h"
#include "online/backend/BackendManager.h"
#include "online/multiplayer/ConnectionManager.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "support/EngineTest.h"

namespace {

/// A network whose pings are answered after a set time, or never.
class FakeNetwork final : public Engine::Network {
public:
    class FakePing final : public Engine::Ping {
    public:
        // The delay is copied when the ping starts, so changing the network's answerAfter touches
        // later pings only.
        FakePing(double started, double answerAfter) : started(started), answerAfter(answerAfter) {}
        bool IsDone() override {
            // A negative delay never answers. The small margin absorbs rounding in the summed
            // time, so that a ping is not a frame late.
            return answerAfter >= 0 && Engine::Time::UnscaledNow() - started + 1e-6 >= answerAfter;
        }
        int Time() const override { return static_cast<int>(answerAfter * 1000); }

    private:
        double started;
        double answerAfter;
    };

    int CurrentReachability() override { return reachability; }
    std::unique_ptr<Engine::Ping> StartPing(const std::string&) override {
        ++pings;
        return std::make_unique<FakePing>(Engine::Time::UnscaledNow(), answerAfter);
    }

    int reachability = Reachability::ThroughLocalArea;
    /// Seconds; below 0 for never.
    double answerAfter = 0.1;
    int pings = 0;
};

/// Holds each login until the test answers it; tells the least version that it is set to.
class FakeBackend final : public QuietBackend {
public:
    void LoginWithDevice(const std::string&, bool, Done<Engine::BackendLogin> done) override {
        logins.push_back(std::move(done));
    }
    void GetTitleData(const std::vector<std::string>&, Done<std::map<std::string, std::string>> done) override {
        ++versionChecks;
        done({.value = std::map<std::string, std::string>{{"minVersionAndroid", minVersion}}});
    }

    void AnswerLogin(bool succeed) {
        // Takes the oldest login, so one must be waiting. It leaves the list before it is called,
        // because the answer can run far into the managers, and a login that they start meanwhile
        // is appended to the same vector.
        auto done = std::move(logins.front());
        logins.erase(logins.begin());
        if (succeed) {
            done({.value = Engine::BackendLogin{.playerId = "0123456789ABCDEF", .token = "secret"}});
        } else {
            done({.value = std::nullopt, .failure = "refused", .code = 1001});
        }
    }

    std::vector<Done<Engine::BackendLogin>> logins;
    std::string minVersion = "0.0.1";
    int versionChecks = 0;
};

/// Confirms at once, as an upload that succeeds would.
class FakeIdentity final : public MultiplayerManager::Identity {
public:
    // Counts the call even when it does not confirm; with confirms off, the session stays at
    // Connecting after a good login.
    void SynchronizeIdentity() override {
        ++synchronized;
        if (confirms)
            MultiplayerManager::Instance()->OnIdentityConfirmed();
    }
    std::string Username() const override { return "Player#48213"; }

    bool confirms = true;
    int synchronized = 0;
};

class StatusLog final : public Engine::Tracked, public MultiplayerManager::MultiplayerStateListener {
public:
    void OnMultiplayerState(MultiplayerManager::MultiplayerStatus status) override { told.push_back(status); }
    std::vector<MultiplayerManager::MultiplayerStatus> told;
};

class ConnectionLog final : public Engine::Tracked,
                            public ConnectionManager::ConnectionStateListener,
                            public ConnectionManager::UnableToConnectListener {
public:
    void OnAvailabilityChanged(ConnectionManager::Availability availability, ConnectionManager::Availability) override {
        availabilities.push_back(availability);
    }
    void OnReachabilityChanged(int reachability, int) override { reachabilities.push_back(reachability); }
    void OnUnableToConnect() override { ++unable; }

    std::vector<ConnectionManager::Availability> availabilities;
    std::vector<int> reachabilities;
    int unable = 0;
};

using Status = MultiplayerManager::MultiplayerStatus;
using Availability = ConnectionManager::Availability;

class MultiplayerSessionTest : public EngineTest {
protected:
    // The services are provided in the constructor, before Start spawns the managers that use
    // them.
    MultiplayerSessionTest()
        : network(Engine::Provide<Engine::Network>(std::make_shared<FakeNetwork>())),
          backend(Engine::Provide<Engine::BackendService>(std::make_shared<FakeBackend>())) {}

    /// The managers as the game's scene has them: the connection first.
    void Start(const std::string& connection = "{}") {
        // The connection argument becomes the ConnectionManager's settings in the scene text. The
        // time-out of 30 s is what the long waits in the tests are measured against.
        Spawn(R"({name: Managers, Initializer: {}, children: [
                {name: Backend, BackendManager: {}, children: [
                    {name: Auth, BackendAuth: {}}, {name: VersionChecker, BackendClientVersionChecker: {}}]},
                {name: Connection, ConnectionManager: )" +
              connection + R"(},
                {name: Multiplayer, MultiplayerManager: {serverConnectTimeout: 30}}]})");
        // Identity and listener are set before the first frame, so the log begins with the first
        // Connecting.
        session().SetIdentity(identity);
        session().AddMultiplayerStateListener(&statuses);
        RunFrames(1);
    }

    MultiplayerManager& session() { return At<MultiplayerManager>("Multiplayer"); }
    ConnectionManager& connection() { return At<ConnectionManager>("Connection"); }

    FakeNetwork& network;
    FakeBackend& backend;
    std::shared_ptr<FakeIdentity> identity = std::make_shared<FakeIdentity>();
    StatusLog statuses;
};

}  // namespace

TEST_F(MultiplayerSessionTest, WalksFromTheLoginToConnectedAndStaysSoThroughANetworkLoss) {
    Start();
    EXPECT_EQ(session().Status(), Status::Connecting);
    ASSERT_EQ(backend.logins.size(), 1U);
    // No frame runs between the answer and the checks: version check, identity step and the change
    // to Connected all happen inside this call.
    backend.AnswerLogin(true);
    EXPECT_EQ(backend.versionChecks, 1);
    EXPECT_EQ(identity->synchronized, 1);
    EXPECT_EQ(session().Status(), Status::Connected);
    EXPECT_EQ(statuses.told, (std::vector{Status::Connecting, Status::Connected}));

    // Losing the network once connected changes nothing, and the time-out was aborted.
    network.reachability = 0;
    RunSeconds(40);
    EXPECT_EQ(session().Status(), Status::Connected);
    EXPECT_EQ(statuses.told.size(), 2U);
}

TEST_F(MultiplayerSessionTest, StartsOfflineWithoutALoginAndConnectsWhenTheNetworkComesBack) {
    network.reachability = 0;
    Start();
    EXPECT_EQ(session().Status(), Status::ConnectFailed);
    EXPECT_TRUE(backend.logins.empty());

    network.reachability = Engine::Network::ThroughLocalArea;
    RunSeconds(0.6f);
    EXPECT_EQ(session().Status(), Status::Connecting);
    ASSERT_EQ(backend.logins.size(), 1U);
    backend.AnswerLogin(true);
    EXPECT_EQ(session().Status(), Status::Connected);
}

TEST_F(MultiplayerSessionTest, ALostNetworkOrASilentLoginEndsTheAttemptAndALateAnswerStillConnects) {
    Start();
    // The login is never answered: the time-out ends the attempt once.
    RunSeconds(29);
    EXPECT_EQ(session().Status(), Status::Connecting);
    // 29 s and 1.5 s add up to 30.5 s, just past the 30 s time-out.
    RunSeconds(1.5f);
    EXPECT_EQ(session().Status(), Status::ConnectFailed);
    backend.AnswerLogin(true);
    EXPECT_EQ(session().Status(), Status::Connected);

    // A network lost during an attempt fails it at once, and its time-out is gone with it.
    session().SetMultiplayerStatus(Status::ConnectFailed);
    // Without the confirmation the next attempt waits at Connecting. Otherwise it would go
    // straight on to Connected, where losing the network changes nothing.
    identity->confirms = false;
    network.reachability = 0;
    // The network has to go and come back, since its return is what starts an attempt.
    RunSeconds(0.6f);
    network.reachability = Engine::Network::ThroughLocalArea;
    RunSeconds(0.6f);
    ASSERT_EQ(session().Status(), Status::Connecting);
    network.reachability = 0;
    RunSeconds(0.6f);
    EXPECT_EQ(session().Status(), Status::ConnectFailed);
    const auto toldBefore = statuses.told.size();
    // 31 s outlasts the 30 s time-out of the failed attempt, and the network stays away, so no new
    // attempt begins meanwhile.
    RunSeconds(31);
    EXPECT_EQ(statuses.told.size(), toldBefore);
}

TEST_F(MultiplayerSessionTest, AReconnectAfterAGoodLoginWalksTheRestOfTheRoadAgain) {
    identity->confirms = false;
    Start();
    backend.AnswerLogin(true);
    EXPECT_EQ(session().Status(), Status::Connecting);
    network.reachability = 0;
    RunSeconds(0.6f);
    ASSERT_EQ(session().Status(), Status::ConnectFailed);

    identity->confirms = true;
    network.reachability = Engine::Network::ThroughLocalArea;
    RunSeconds(0.6f);
    // No second login: the version check and the identity step run again instead.
    EXPECT_TRUE(backend.logins.empty());
    EXPECT_EQ(backend.versionChecks, 2);
    EXPECT_EQ(session().Status(), Status::Connected);
}

TEST_F(MultiplayerSessionTest, AFailedLoginOrAnOldBuildIsTold) {
    backend.minVersion = "999.0";
    Start();
    // A failed login ends the attempt before the version check, hence ConnectFailed and not
    // ClientOutdated despite the high least version.
    backend.AnswerLogin(false);
    EXPECT_EQ(session().Status(), Status::ConnectFailed);
    // The ping that answers again brings the next attempt.
    network.answerAfter = -1;
    // With the pings silent for 5.8 s the connection counts as lost; the first answers after that
    // start the second attempt, whose login succeeds but which stops at the version check, before
    // the identity step.
    RunSeconds(5.8f);
    network.answerAfter = 0.1;
    RunSeconds(2);
    ASSERT_EQ(backend.logins.size(), 1U);
    backend.AnswerLogin(true);
    EXPECT_EQ(session().Status(), Status::ClientOutdated);
    EXPECT_EQ(identity->synchronized, 0);
}

TEST_F(MultiplayerSessionTest, AvailabilityFollowsThePingsWithTheirTwoWaits) {
    network.answerAfter = 2;
    Start();
    ConnectionLog log;
    connection().AddConnectionStateListener(&log);
    // Answered within the second wait: still available.
    RunSeconds(4.4f);
    network.answerAfter = 5;
    RunSeconds(0.2f);
    EXPECT_TRUE(connection().Available());
    EXPECT_EQ(ConnectionManager::Ping(), 2000);
    // Answered after 5 s: not available for that cycle, then available on the next answered ping.
    RunSeconds(4.2f);
    // A ping already started keeps its delay of 5 s; the 0.1 s is for the next one, which brings
    // the connection back.
    network.answerAfter = 0.1;
    RunSeconds(0.4f);
    EXPECT_FALSE(connection().Available());
    RunSeconds(1.5f);
    EXPECT_TRUE(connection().Available());
    // Two entries for the whole run: the pings of 2 s told no change.
    EXPECT_EQ(log.availabilities, (std::vector{Availability::NotAvailable, Availability::Available}));

    // A change of the way the network is reached is told, though it stays reached.
    network.reachability = Engine::Network::ThroughCarrier;
    RunSeconds(0.6f);
    EXPECT_EQ(log.reachabilities, (std::vector{1}));
}

TEST_F(MultiplayerSessionTest, AGoodPingNeverPingsAndAPurchaseOfflineIsTold) {
    Start("{goodPing: true}");
    RunSeconds(10);
    EXPECT_EQ(network.pings, 0);
    EXPECT_TRUE(connection().Available());

    ConnectionLog log;
    connection().AddUnableToConnectListener(&log);
    // Asking while available returns true and tells nobody; asking while not available returns
    // false and tells the listener once.
    EXPECT_TRUE(connection().ConfirmConnected());
    EXPECT_EQ(log.unable, 0);
    connection().SetAvailability(Availability::NotAvailable);
    EXPECT_FALSE(connection().ConfirmConnected());
    EXPECT_EQ(log.unable, 1);
}
