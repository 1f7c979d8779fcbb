/*
 * Drives the realtime client, the game of a room and the Plexor front against a fake room service
 * that records requests and plays the service's callbacks through Tell. A test first sets the
 * fake's room and state, then tells the callback that announces them, then runs the engine so that
 * the main thread hands the results to listeners and promises. Requests can be checked at once,
 * but what listeners and promises hear needs that step. A started RealtimeClient also services the
 * link from a loop of its own, which is why some of the fake's fields are atomic.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "online/plexo/Action.h"
#include "online/plexo/Matcher.h"
#include "online/plexo/Plexor.h"
#include "online/plexo/RealtimeClient.h"
#include "online/plexo/RealtimePlexodGame.h"
#include "online/plexo/RemoteGame.h"
#include "online/plexo/RoomInfoSelector.h"
#include "support/EngineTest.h"

using Engine::JsonValue;

namespace {

/// A room-info record like the duel's.
struct DuelRank final : Record<DuelRank> {
    // The order of the fields matters to the search test: rank comes first and is expected in
    // column C0, region in C1.
    static void Describe(Engine::TypeBuilder<DuelRank>& type) {
        type.Base<SelfSerializer>().Field("rank", &DuelRank::rank).Field("region", &DuelRank::region);
    }
    std::int64_t rank = 0;
    std::string region;
};

struct MoveAction final : ActionRecord<MoveAction> {
    // Fields travel under shortened keys, so moveIndex is written as "mI" in the hand-made
    // payloads below.
    static void Describe(Engine::TypeBuilder<MoveAction>& type) {
        type.Base<ActionInfo>()
            .Field("moveIndex", &MoveAction::moveIndex)
            .Field("playerIndex", &MoveAction::playerIndex);
    }
    std::int64_t moveIndex = 0;
    std::int64_t playerIndex = 0;
};

/// Not registered as an action.
struct Stranger final : ActionRecord<Stranger> {
    static void Describe(Engine::TypeBuilder<Stranger>& type) { type.Base<ActionInfo>().Field("x", &Stranger::x); }
    std::int64_t x = 0;
};

/// A room service that records what is asked of it and answers when the test says.
class FakeRealtime final : public Engine::RealtimeService {
public:
    // Bare pointers, not owned: a receiver has to take itself out before it is destroyed, or the
    // next Tell calls a dead object.
    void AddCallbacks(Engine::RealtimeCallbacks& callbacks) override { receivers.push_back(&callbacks); }
    void RemoveCallbacks(Engine::RealtimeCallbacks& callbacks) override { std::erase(receivers, &callbacks); }
    void SetStateListener(std::function<void(Engine::RealtimeState, Engine::RealtimeState)>) override {}
    bool Connect(const Engine::RealtimeConnectSettings& settings) override {
        // Every attempt is counted, refused ones too, but only the first one's settings are kept.
        // A reconnect from the client's loop therefore never writes `connected` while a test reads
        // it.
        if (++connects == 1)
            connected = settings;
        return acceptConnect;
    }
    void Disconnect() override { ++disconnects; }
    void Service() override { ++services; }
    Engine::RealtimeState State() const override { return state; }
    std::string UserId() const override { return "LOCAL"; }
    bool SetLocalProps(const JsonValue& props) override {
        localProps = props;
        return true;
    }
    JsonValue LocalProps() const override { return localProps; }
    bool JoinRandomOrCreate(const std::string& lobby, const std::string& filter,
                            const Engine::RealtimeRoomOptions& create) override {
        // Noted before the answer is given, so a refused search still counts in `searches`.
        searches.push_back({lobby, filter, create});
        return acceptSearches;
    }
    bool CreateRoom(const Engine::RealtimeRoomOptions& options, const JsonValue&) override {
        // Kept even when the request is refused, as are the properties expected by JoinRandom.
        createdProps = options.props;
        return acceptRooms;
    }
    bool JoinRandom(const JsonValue& expected) override {
        expectedProps = expected;
        return acceptRooms;
    }
    bool RaiseEvent(int code, const JsonValue& content) override {
        raised.emplace_back(code, content);
        return true;
    }
    bool LeaveRoom() override {
        // Only counts: `room` and `state` stay as the test set them. A client that leaves and is
        // then destroyed while the state is still Joined will leave a second time.
        ++leaves;
        return true;
    }
    std::optional<Engine::RealtimeRoom> CurrentRoom() const override { return room; }

    template <class Call>
    void Tell(Call call) {
        // Walks a copy, because a callback may add or remove receivers and that would invalidate
        // an iterator into the live vector. A receiver added during the call hears nothing until
        // the next Tell.
        for (Engine::RealtimeCallbacks* receiver : std::vector(receivers))
            call(*receiver);
    }

    struct Search {
        std::string lobby;
        std::string filter;
        Engine::RealtimeRoomOptions create;
    };
    std::vector<Engine::RealtimeCallbacks*> receivers;
    std::optional<Engine::RealtimeConnectSettings> connected;
    // Atomic, like `services` and `state`, because the client's loop uses them while the test
    // thread reads or sets them.
    std::atomic<int> connects = 0;
    bool acceptConnect = true;
    // Creating a room and joining by properties are refused until a test turns this on; searches
    // have a switch of their own.
    bool acceptRooms = false;
    /// False as for a link that is not connected yet.
    bool acceptSearches = true;
    JsonValue createdProps;
    JsonValue expectedProps;
    int disconnects = 0;
    std::atomic<int> services = 0;
    int leaves = 0;
    std::atomic<Engine::RealtimeState> state = Engine::RealtimeState::Connected;
    JsonValue localProps = JsonValue::MakeObject();
    std::vector<Search> searches;
    std::vector<std::pair<int, JsonValue>> raised;
    // Must be set before OnJoinedRoom is told, since that callback carries no room and CurrentRoom
    // is where it can be read.
    std::optional<Engine::RealtimeRoom> room;
};

// The player's record sits under "PlayerInfo" in the properties, with the user id as its "u". A
// player without that record is not announced by the game, which the player table test checks with
// an empty object.
Engine::RealtimePlayer PlayerOf(int actor, const std::string& userId) {
    return {.actor = actor,
            .userId = userId,
            .props = JsonValue::MakeObject({{"PlayerInfo", JsonValue::MakeObject({{"u", userId}})}})};
}

// Players are keyed by actor number, so a repeated number keeps the last player given.
// `localActor` has to name the entry of "LOCAL": the default 1 suits a room the local player
// opened, and tests where the peer was there first pass 2.
Engine::RealtimeRoom RoomOf(const std::vector<Engine::RealtimePlayer>& players, int localActor = 1) {
    Engine::RealtimeRoom room{.name = "RoomAbcde",
                              .maxPlayers = 2,
                              .props = JsonValue::MakeObject(),
                              .players = {},
                              .localActor = localActor};
    for (const auto& player : players)
        room.players[player.actor] = player;
    return room;
}

// Notes what a game tells its listeners, in separate lists for each kind of event. The order
// between kinds is lost here, so the test of that order brings a listener of its own.
struct Heard final : Engine::Tracked,
                     PlexodGame::ActionPerformedListener,
                     PlexodGame::SyncListener,
                     PlexodGame::PlayerListener {
    void OnActionPerformed(const std::string& type, const std::shared_ptr<ActionInfo>& info,
                           const std::string& provider) override {
        // The cast is unchecked. It holds because MoveAction is the only record type registered
        // here, and an action of an unregistered type is refused before it gets this far.
        actions.push_back({type, std::static_pointer_cast<MoveAction>(info)->moveIndex, provider});
    }
    void OnActionRefused(const std::string& provider, const std::string& /*reason*/) override {
        refused.push_back(provider);
    }
    void OnSync(const std::string& id) override { syncs.push_back(id); }
    // Kept with the time it was heard, so that a test can measure the wait from its Sync call.
    void OnSyncLate(const std::string& id) override { late.emplace_back(id, Engine::Time::Now()); }
    void OnSyncExpired(const std::string& id) override { expired.emplace_back(id, Engine::Time::Now()); }
    void OnPlayerAdded(const std::string& id) override { added.push_back(id); }
    void OnPlayerRemoved(const std::string& id) override { removed.push_back(id); }

    struct Heard_ {
        std::string type;
        std::int64_t move;
        std::string provider;
    };
    std::vector<Heard_> actions;
    std::vector<std::string> refused;
    std::vector<std::string> syncs;
    std::vector<std::pair<std::string, double>> late;
    std::vector<std::pair<std::string, double>> expired;
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

class PlexoRealtimeTest : public EngineTest {
protected:
    // An action whose type is not registered is refused, so this has to happen before a test
    // delivers a move. The fixture is built anew for each test, so the same type is registered
    // repeatedly.
    PlexoRealtimeTest() { ActionTypes::Register<MoveAction>(); }

    /// A synced game of the local player (actor 1) and "PEER" (actor 2).
    std::unique_ptr<RealtimePlexodGame> Game() {
        auto game = std::make_unique<RealtimePlexodGame>(service);
        game->BuildFromRoom(RoomOf({PlayerOf(1, "LOCAL"), PlayerOf(2, "PEER")}));
        // The game is given plain pointers to `heard`. As a member of the fixture it outlives the
        // game, which belongs to the test body.
        game->AddActionPerformedListener(&heard);
        game->AddSyncListener(&heard);
        game->AddPlayerAddedListener(&heard);
        return game;
    }

    // Builds a move as a peer would send it. A given `type` replaces only the type name after the
    // envelope is made, so the payload still holds a move's fields under a foreign name.
    JsonValue Envelope(std::int64_t move, const std::string& provider, const std::string& type = "") {
        MoveAction action;
        action.moveIndex = move;
        Action envelope = Action::CreateNewAction(action, 2, provider);
        if (!type.empty())
            envelope.actionInfoType = type;
        return envelope.Serialize();
    }

    FakeRealtime service;
    Heard heard;
};

}  // namespace

TEST(RoomInfoSelector, WritesTheChainAsOneLobbyFilter) {
    const Engine::Type& duel = Engine::TypeOf<DuelRank>();
    // Keyed by what Lookup returns for the field of this type, not by the bare field name, since
    // that is how the filter finds its column.
    const std::map<std::string, std::string> columns = {{OptimizerBase::Lookup(duel, "rank"), "C0"},
                                                        {OptimizerBase::Lookup(duel, "region"), "C1"}};
    struct Case {
        std::shared_ptr<RoomInfoSelector> selector;
        std::string filter;
    };
    auto between = RoomInfoSelector::NumericInfo("rank");
    // Highest sets only the order in the query data, checked further down; the filter text shows
    // nothing of it.
    between->Highest().Between(90, 110);
    auto wide = RoomInfoSelector::NumericInfo("rank");
    wide->Between(50, 150);
    auto chained = RoomInfoSelector::NumericInfo("rank");
    chained->Between(90, 110);
    // Alternatives are joined with a semicolon in the order they are to be tried: first 90 to 110,
    // then 50 to 150.
    chained->ThenTry(5, wide);
    auto both = RoomInfoSelector::NumericInfo("rank");
    both->Above(1);
    // A second condition on the same selector is joined with AND, and the quote inside the text is
    // doubled so that it does not end the literal.
    both->AndTextInfo("region")->Is("it's");
    auto empty = RoomInfoSelector::NumericInfo("rank");
    empty->Above(1.5F);
    // A selector with no condition writes nothing, not even its column, so the text ends in "AND "
    // with the space kept. The case also shows 1.5 written with its fraction, while the whole
    // number 1 above has none.
    empty->AndNumericInfo("region");
    // Four in a chain: the fourth is ignored.
    std::shared_ptr<RoomInfoSelector> four = RoomInfoSelector::NumericInfo("rank");
    // Built from the tail: each pass puts a new head before the chain so far. After the passes 0,
    // 1 and 2 the chain reads 2, 1, 0 and then the first selector without a condition, which makes
    // it the fourth.
    for (int i = 0; i < 3; ++i) {
        auto next = RoomInfoSelector::NumericInfo("rank");
        next->Is(static_cast<float>(i));
        next->ThenTry(1, four);
        four = next;
    }
    const std::vector<Case> cases = {
        {between, "C0 BETWEEN 90 AND 110"}, {chained, "C0 BETWEEN 90 AND 110;C0 BETWEEN 50 AND 150"},
        {both, "C0 > 1 AND C1 = 'it''s'"},  {empty, "C0 > 1.5 AND "},
        {four, "C0 = 2;C0 = 1;C0 = 0"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(FilterOfChain(*test.selector, duel, columns), test.filter);
    EXPECT_EQ(between->CurrentQueryData().order, RoomInfoSelector::QueryData::Order::Descending);
    auto missing = RoomInfoSelector::NumericInfo("nothing");
    // A field the record does not have throws, where a filter without a column would otherwise go
    // out.
    EXPECT_ANY_THROW(FilterOfChain(*missing, duel, columns));
}

TEST_F(PlexoRealtimeTest, MakesOnlyTheActionRecordsItKnows) {
    EXPECT_TRUE(ActionTypes::Has(Engine::TypeOf<MoveAction>().name));
    const auto made = ActionTypes::Create(Engine::TypeOf<MoveAction>().name, JsonValue::MakeObject({{"mI", 4}}));
    EXPECT_EQ(std::static_pointer_cast<MoveAction>(made)->moveIndex, 4);
    // Stranger derives from the same template as MoveAction and still is refused: being registered
    // is what counts, since the type name comes from the message.
    for (const std::string& type : {Engine::TypeOf<Stranger>().name, std::string("SelfSerializer"), std::string("")})
        EXPECT_THROW(ActionTypes::Create(type, JsonValue::MakeObject()), std::invalid_argument) << type;
    EXPECT_THROW(ActionTypes::Create(Engine::TypeOf<MoveAction>().name, JsonValue::MakeObject({{"mI", "x"}})),
                 std::exception);
    // A text of 5000 digits has to fail with the same exception as an unknown type, whereas the
    // short wrong text above may fail with any standard exception.
    EXPECT_THROW(
        ActionTypes::Create(Engine::TypeOf<MoveAction>().name, JsonValue::MakeObject({{"mI", std::string(5000, '1')}})),
        std::invalid_argument);
    MoveAction move;
    const JsonValue envelope = Action::CreateNewAction(move, 2, "LOCAL").Serialize();
    EXPECT_EQ(Action::Parse(envelope).provider, "LOCAL");
    // Each turn breaks one key in a fresh copy of a good envelope, so a failure points to that key
    // alone: a number as the type name, a text as the payload, and 1000 for "l".
    for (const auto& [key, value] :
         {std::pair{"aIT", JsonValue(3)}, std::pair{"aI", JsonValue("x")}, std::pair{"l", JsonValue(1000)}}) {
        JsonValue broken = envelope;
        broken.Set(key, value);
        EXPECT_THROW(Action::Parse(broken), std::invalid_argument) << key;
    }
    // The envelope's keys are the shortener's.
    const auto keys = OptimizerBase::Shorten({"actionInfoType", "actionInfo", "provider", "lifetime", "received"});
    // The short key is the first letter followed by the capitals, as in actionInfoType to "aIT"
    // and moveIndex to "mI". Both sides of a room must shorten alike, or an envelope cannot be
    // read.
    EXPECT_EQ(keys.at("actionInfoType"), "aIT");
    EXPECT_EQ(keys.at("received"), "r");
}

TEST_F(PlexoRealtimeTest, HandsActionsToTheMainThreadFromTheStampedSenderOnly) {
    const auto game = Game();
    const std::string move = Engine::TypeOf<MoveAction>().name;
    // Code 10 carries an action and code 11 a barrier. The second argument is the actor number of
    // the sender as the service stamps it, which the game compares with the provider written in
    // the envelope.
    service.Tell([&](auto& receiver) { receiver.OnEvent(10, 2, Envelope(7, "PEER")); });
    // Claims to be someone else, names no action record, names an unknown actor, or does not read.
    service.Tell([&](auto& receiver) { receiver.OnEvent(10, 2, Envelope(8, "LOCAL")); });
    service.Tell(
        [&](auto& receiver) { receiver.OnEvent(10, 2, Envelope(9, "PEER", Engine::TypeOf<Stranger>().name)); });
    service.Tell([&](auto& receiver) { receiver.OnEvent(10, 5, Envelope(10, "PEER")); });
    service.Tell([&](auto& receiver) { receiver.OnEvent(10, 2, JsonValue("nonsense")); });
    // A good move after the bad ones shows that a refused message does not stop those behind it.
    service.Tell([&](auto& receiver) { receiver.OnEvent(10, 2, Envelope(11, "PEER")); });
    EXPECT_TRUE(heard.actions.empty()) << "told before the main thread's step";
    RunSeconds(0.3F);
    // Six events went in. Moves 7 and 11 are performed; move 8, move 9 and the nonsense are
    // refused in the name of PEER; move 10 from actor 5 is dropped. That makes 2 + 3 + 1.
    ASSERT_EQ(heard.actions.size(), 2u);
    EXPECT_EQ(heard.actions[0].move, 7);
    EXPECT_EQ(heard.actions[0].provider, "PEER");
    EXPECT_EQ(heard.actions[0].type, move);
    EXPECT_EQ(heard.actions[1].move, 11);
    // Each refusal names the stamped sender, so that the game can end the duel; an unknown actor's is dropped unheard.
    EXPECT_EQ(heard.refused, (std::vector<std::string>{"PEER", "PEER", "PEER"}));

    MoveAction mine;
    mine.moveIndex = 3;
    game->SendAction(mine);
    ASSERT_EQ(service.raised.size(), 1u);
    EXPECT_EQ(service.raised[0].first, 10);
    const Action sent = Action::Parse(service.raised[0].second);
    EXPECT_EQ(sent.provider, "LOCAL");
    // The receivers are the other players of the room, none of whom has confirmed yet; the sender
    // is not among them.
    EXPECT_EQ(sent.received, (std::map<std::string, bool>{{"PEER", false}}));
}

TEST_F(PlexoRealtimeTest, CompletesABarrierOnceInEitherOrderAndDropsUnknownIds) {
    const auto game = Game();
    game->Sync("TimeTurn");
    service.Tell([](auto& receiver) { receiver.OnEvent(11, 2, JsonValue("TimeTurn")); });
    // Here the peer arrives first. The arrival has to be remembered without completing anything,
    // so only TimeTurn is heard until the local Sync below.
    service.Tell([](auto& receiver) { receiver.OnEvent(11, 2, JsonValue("Populate")); });
    RunSeconds(0.3F);
    EXPECT_EQ(heard.syncs, (std::vector<std::string>{"TimeTurn"}));
    game->Sync("Populate");
    service.Tell([](auto& receiver) { receiver.OnEvent(11, 2, JsonValue("TimeTurn#12")); });
    game->Sync("TimeTurn#12");
    // Ids that the game does not use would each keep a barrier for ever.
    for (const JsonValue& id : {JsonValue("Anything"), JsonValue("TimeTurn#"), JsonValue("TimeTurn#1x"), JsonValue(3)})
        service.Tell([&](auto& receiver) { receiver.OnEvent(11, 2, id); });
    RunSeconds(0.3F);
    EXPECT_EQ(heard.syncs, (std::vector<std::string>{"TimeTurn", "Populate", "TimeTurn#12"}));
    // The local arrival is sent even though the peer was there first, because the peer's own
    // barrier waits for it.
    EXPECT_EQ(service.raised.back(), (std::pair<int, JsonValue>{11, JsonValue("TimeTurn#12")}));
}

TEST_F(PlexoRealtimeTest, KeepsThePlayerTableAsPlayersComeAndGo) {
    auto game = std::make_unique<RealtimePlexodGame>(service);
    game->BuildFromRoom(RoomOf({PlayerOf(1, "LOCAL")}));
    game->AddPlayerAddedListener(&heard);
    game->AddSyncListener(&heard);
    game->Sync("Populate");
    RunSeconds(0.3F);
    EXPECT_EQ(heard.syncs, (std::vector<std::string>{"Populate"})) << "alone, a barrier completes at once";
    service.Tell([](auto& receiver) { receiver.OnPlayerEntered(PlayerOf(2, "PEER")); });
    // With no "PlayerInfo" in the properties this player is neither announced nor waited for: the
    // lists below hold PEER alone.
    Engine::RealtimePlayer bare{.actor = 3, .userId = "BARE", .props = JsonValue::MakeObject()};
    service.Tell([&](auto& receiver) { receiver.OnPlayerEntered(bare); });
    RunSeconds(0.3F);
    EXPECT_EQ(heard.added, (std::vector<std::string>{"PEER"}));
    EXPECT_EQ(game->PlayerInfo("PEER").Find("Index")->AsInt(), 2);
    EXPECT_EQ(game->GetSyncReceivers("LOCAL"), (std::vector<std::string>{"PEER"}));
    // The service names only the actor number, so the game has to find the user id in its own
    // table before it drops the entry.
    service.Tell([](auto& receiver) { receiver.OnPlayerLeft(2); });
    RunSeconds(0.3F);
    EXPECT_EQ(heard.removed, (std::vector<std::string>{"PEER"}));
    game->Leave();
    EXPECT_EQ(service.leaves, 1);
    // Leaving also takes the game out of the callbacks, so nothing told later can reach it.
    EXPECT_TRUE(service.receivers.empty());
}

TEST_F(PlexoRealtimeTest, SearchesWithTheRoomInfoAsColumnsAndCompletesOnceOnJoining) {
    std::vector<std::string> logged;
    // The subscription writes into `logged`, which is declared first and so outlives it.
    const Engine::Log::Subscription log([&](Engine::Log::Level, std::string_view line) { logged.emplace_back(line); });
    RealtimeClient client(service, "ulvaro-duels", std::chrono::milliseconds(1));
    client.StartClient();
    EXPECT_EQ(service.connected->appVersion, "1.0");
    EXPECT_EQ(service.connected->region, "eu");
    client.SetPlayerInfo(JsonValue::MakeObject({{"u", "me"}}));
    DuelRank info;
    info.rank = 100;
    auto selector = RoomInfoSelector::NumericInfo("rank");
    selector->Between(90, 110);
    int found = 0;
    client.FindGame(*selector, info, 2).Then([&](const Engine::RealtimeRoom&) { ++found; });
    ASSERT_EQ(service.searches.size(), 1u);
    const auto& search = service.searches[0];
    EXPECT_EQ(search.lobby, "duelGames");
    EXPECT_EQ(search.filter, "C0 BETWEEN 90 AND 110");
    // The room to be created carries the searcher's own values in the same columns the filter
    // reads. With rank 100 in C0, another player searching from 90 to 110 can match it.
    EXPECT_EQ(search.create.props.Find("C0")->AsInt(), 100);
    EXPECT_EQ(search.create.lobbyProps, (std::vector<std::string>{"C0", "C1"}));
    EXPECT_TRUE(search.create.name.starts_with("Room"));
    // "Room" and five more characters.
    EXPECT_EQ(search.create.name.size(), 9u);
    EXPECT_EQ(service.localProps.Find("PlayerInfo")->Find("u")->AsText(), "me");
    EXPECT_NE(std::ranges::find(logged, "Filter: C0 BETWEEN 90 AND 110"), logged.end());

    service.room = RoomOf({PlayerOf(1, "LOCAL")});
    // Three callbacks arrive for one room: created, joined, and joined again. The search must
    // complete once, so the repeated join may not call the handler a second time.
    service.Tell([](auto& receiver) { receiver.OnCreatedRoom(); });
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    RunSeconds(0.3F);
    EXPECT_EQ(found, 1);
}

TEST_F(PlexoRealtimeTest, ASearchMadeBeforeTheLinkIsUpGoesOutOnceItConnectsWithThePlayersRecord) {
    RealtimeClient client(service, "ulvaro-duels", std::chrono::milliseconds(1));
    client.StartClient();
    client.SetPlayerInfo(JsonValue::MakeObject({{"u", "me"}}));
    // Set after StartClient, so the connection is accepted and only the search is turned down, as
    // on a link that is still being set up.
    service.acceptSearches = false;
    DuelRank info;
    int found = 0;
    client.FindGame(*RoomInfoSelector::NumericInfo("rank"), info, 2).Then([&](const Engine::RealtimeRoom&) {
        ++found;
    });
    ASSERT_EQ(service.searches.size(), 1u) << "the refused attempt";
    // The record is the service's to carry with the connection, ahead of the search.
    ASSERT_NE(service.localProps.Find("PlayerInfo"), nullptr);
    EXPECT_EQ(service.localProps.Find("PlayerInfo")->Find("u")->AsText(), "me");
    service.acceptSearches = true;
    // The client kept the refused search and sends it from within this callback, so no engine step
    // is needed before the count is checked.
    service.Tell([](auto& receiver) { receiver.OnConnected(); });
    ASSERT_EQ(service.searches.size(), 2u);
    EXPECT_EQ(service.searches[1].filter, service.searches[0].filter);
    // Once sent, a later connection sends it no more; the room found completes the search.
    service.Tell([](auto& receiver) { receiver.OnConnected(); });
    EXPECT_EQ(service.searches.size(), 2u);
    service.room = RoomOf({PlayerOf(1, "LOCAL")});
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    RunSeconds(0.3F);
    EXPECT_EQ(found, 1);
}

TEST_F(PlexoRealtimeTest, LeavesTheRoomOfASearchGivenUpAndStopsItsLoopWhenGone) {
    int services = 0;
    {
        RealtimeClient client(service, "ulvaro-duels", std::chrono::milliseconds(1));
        client.StartClient();
        DuelRank info;
        int found = 0;
        client.FindGame(*RoomInfoSelector::NumericInfo("rank"), info, 2).Then([&](const auto&) { ++found; });
        // Given up before the service answers. The room still arrives below; the client must leave
        // it without completing the search, or the player would stay in a room that no game uses.
        client.AbortFind();
        service.room = RoomOf({PlayerOf(1, "LOCAL")});
        service.state = Engine::RealtimeState::Joined;
        service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
        RunSeconds(0.3F);
        EXPECT_EQ(found, 0);
        EXPECT_EQ(service.leaves, 1);
        // Waits until the loop has turned a few times, so that there is a running loop for the end
        // of this block to stop.
        while (service.services < 3)
            std::this_thread::yield();
    }
    // Read after the block, when the client has been destroyed. Any further count would come from
    // a loop that outlived it and still used the service.
    services = service.services;
    EXPECT_EQ(service.disconnects, 1);
    // One leave for the search given up and one from the client's end, because the fake still
    // reports the state as Joined.
    EXPECT_EQ(service.leaves, 2) << "leaves its room on the way out";
    // Twenty times the millisecond the client was given, enough for a surviving loop to show
    // itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(service.services, services) << "the loop ran on after its client went";
}

TEST_F(PlexoRealtimeTest, FailsAtOnceWhenTheConnectionIsNotSent) {
    service.acceptConnect = false;
    RealtimeClient client(service, "ulvaro-duels", std::chrono::milliseconds(1));
    std::string failure;
    // The refusal reaches the handler only when the engine runs, although it is known during the
    // call.
    client.StartClient().Catch([&](const std::string& message) { failure = message; });
    RunSeconds(0.2F);
    EXPECT_NE(failure.find("Failed to connect"), std::string::npos);
    // The loop is expected to run although the first connection was refused; without it this wait
    // would not end.
    while (service.services < 1)
        std::this_thread::yield();
}

TEST_F(PlexoRealtimeTest, AMatcherAbortsItsSearchAndTimesOutOnlyWhenNotStopped) {
    RealtimeClient client(service, "ulvaro-duels", std::chrono::milliseconds(1));
    RealtimeMatcher matcher(client);
    // The matcher has made no search here. The reported state alone tells the client that there is
    // a room to leave.
    service.state = Engine::RealtimeState::Joined;
    matcher.Abort();
    EXPECT_EQ(service.leaves, 1) << "the room of the search is left";

    struct Counting final : Matcher {
        void OnTimeout() override { ++timeouts; }
        void OnAbort() override { ++aborts; }
        int timeouts = 0;
        int aborts = 0;
    };
    Counting counting;
    // The first timeout of 0.1 seconds passes within the 0.3 run and counts once. The second is
    // stopped before the engine runs, so the count stays at one, and Abort adds to the aborts
    // only.
    counting.TimeoutIn(0.1F);
    RunSeconds(0.3F);
    counting.TimeoutIn(0.1F);
    counting.StopTimeOut();
    RunSeconds(0.3F);
    counting.Abort();
    EXPECT_EQ(counting.timeouts, 1);
    EXPECT_EQ(counting.aborts, 1);
    EXPECT_STREQ(Fail::TimeOut, "TIME_OUT");
}

TEST_F(PlexoRealtimeTest, ABarrierIsLateAfterASecondAndExpiredAfterTenAndStillCompletes) {
    const auto game = Game();
    const double start = Engine::Time::Now();
    game->Sync("Populate");
    RunSeconds(3);
    ASSERT_EQ(heard.late.size(), 1u);
    EXPECT_NEAR(heard.late[0].second - start, 1, 0.1);
    // The peer arrives at 3 seconds, after the late notice and before the expiry. Ten more seconds
    // reach 13, well past the tenth, where an expiry that was not cancelled would be heard.
    service.Tell([](auto& receiver) { receiver.OnEvent(11, 2, JsonValue("Populate")); });
    RunSeconds(10);
    EXPECT_EQ(heard.syncs, (std::vector<std::string>{"Populate"}));
    EXPECT_TRUE(heard.expired.empty()) << "the expiry of a completed barrier still fired";

    // Nobody answers this barrier, so it is late after 1 second and expired after 10. Together
    // with Populate that makes two late notices, one expiry and one completed sync.
    game->Sync("Rematch");
    const double rematch = Engine::Time::Now();
    RunSeconds(11);
    ASSERT_EQ(heard.expired.size(), 1u);
    EXPECT_EQ(heard.expired[0].first, "Rematch");
    EXPECT_NEAR(heard.expired[0].second - rematch, 10, 0.1);
    EXPECT_EQ(heard.late.size(), 2u);
    EXPECT_EQ(heard.syncs.size(), 1u);
}

TEST_F(PlexoRealtimeTest, HandsActionsSyncsAndPlayersToTheMainThreadInTheOrderTheyCame) {
    const auto game = Game();
    // Both kinds of event go into one list, which is what makes their order visible.
    struct Order final : Engine::Tracked, PlexodGame::ActionPerformedListener, PlexodGame::SyncListener {
        void OnActionPerformed(const std::string&, const std::shared_ptr<ActionInfo>& info,
                               const std::string&) override {
            seen.push_back("move " + std::to_string(std::static_pointer_cast<MoveAction>(info)->moveIndex));
        }
        void OnSync(const std::string& id) override { seen.push_back("sync " + id); }
        std::vector<std::string> seen;
    } order;
    game->AddActionPerformedListener(&order);
    game->AddSyncListener(&order);
    // The local player is already at the barrier, so the peer's arrival completes it at its place
    // between the two moves. With a queue for each kind, both moves could be heard before the
    // sync.
    game->Sync("TimeTurn#1");
    // The peer's move, then its arrival at the barrier, then another move, all within one service call.
    service.Tell([&](auto& receiver) {
        receiver.OnEvent(10, 2, Envelope(1, "PEER"));
        receiver.OnEvent(11, 2, JsonValue("TimeTurn#1"));
        receiver.OnEvent(10, 2, Envelope(2, "PEER"));
    });
    RunSeconds(0.5F);
    EXPECT_EQ(order.seen, (std::vector<std::string>{"move 1", "sync TimeTurn#1", "move 2"}));
}

namespace {

// The field `u` matches the record that PlayerOf writes, so the players of a fake room can be read
// as seats.
struct Seat final : PlayerInfo {
    static void Describe(Engine::TypeBuilder<Seat>& type) { type.Base<PlayerInfo>().Field("u", &Seat::u); }
    Engine::Value View() override { return Engine::Value::Of(*this); }
    std::string u;
};

class SeatedGame final : public RemoteGame<Seat> {
public:
    void OnGameInitialized() override { ++started; }
    void OnReconnectionFailed() override { ++linkLost; }
    int started = 0;
    int linkLost = 0;
    std::vector<std::int64_t> moves;

protected:
    // Binds the action type to a handler that receives the move already typed. The handler
    // captures this game, whose `moves` then shows which moves arrived and in what order.
    void DeclareHandlers() override {
        OnAction<MoveAction>([this](const MoveAction& move, const Player&) { moves.push_back(move.moveIndex); });
    }
};

/// The package's front over a room service that the run provides.
class RealtimePlexorTest : public EngineTest {
protected:
    RealtimePlexorTest() {
        ActionTypes::Register<MoveAction>();
        // The id has to be set before Plexor::Initialize, which passes it on in the connection
        // settings.
        PlexoManager::SetRealtimeAppId("ulvaro-duels");
    }

    // Brings the front to the point where a search goes out at once: started, told that the link
    // is up, and with the local player's record registered. Rank 100 lies inside the selector's 50
    // to 150.
    void Connect() {
        Plexor::Initialize();
        service.Tell([](auto& receiver) { receiver.OnConnected(); });
        Seat self;
        self.u = "me";
        Plexor::Register(self);
        rank.rank = 100;
        selector->Between(50, 150);
    }

    // Provided while the members are built, so the service is in place before a test body can
    // start the client. The reference gives the test the same object the client uses.
    FakeRealtime& service = Engine::Provide<Engine::RealtimeService>(std::make_shared<FakeRealtime>());
    DuelRank rank;
    std::shared_ptr<NumericRoomInfoSelector> selector = RoomInfoSelector::NumericInfo("rank");
    SeatedGame game;
};

}  // namespace

TEST_F(RealtimePlexorTest, AFoundRoomGivesTheGameItsSessionAndTheLocalUidIsTheServices) {
    Connect();
    EXPECT_EQ(service.connected->appId, "ulvaro-duels");
    EXPECT_EQ(Plexor::Auth().UID(), "LOCAL");
    Plexor::FindGame(*selector, rank, 2, 0, game);
    ASSERT_EQ(service.searches.size(), 1u);
    EXPECT_EQ(service.localProps.Find("PlayerInfo")->Find("u")->AsText(), "me");

    // The peer opened this room and the local player is actor 2, so the move below comes from
    // actor 1.
    service.room = RoomOf({PlayerOf(1, "PEER"), PlayerOf(2, "LOCAL")}, 2);
    service.state = Engine::RealtimeState::Joined;
    const auto envelope = [](std::int64_t index) {
        MoveAction move;
        move.moveIndex = index;
        return Action::CreateNewAction(move, 2, "PEER").Serialize();
    };
    // The peer moves before the main thread has built the game of the room: the move waits for it.
    service.Tell([&](auto& receiver) {
        // Both callbacks come in one service call, with no engine step between them. The room's
        // receiver must keep the move until the game has its session, or move 4 would be lost.
        receiver.OnJoinedRoom();
        receiver.OnEvent(10, 1, envelope(4));
    });
    RunSeconds(0.3F);
    ASSERT_TRUE(game.Session());
    EXPECT_EQ(game.started, 1);
    // With two in the room, Singular gives the other player and not the local one.
    EXPECT_EQ(game.Singular()->Id, "PEER");
    EXPECT_FALSE(game.IsSingular());
    service.Tell([&](auto& receiver) { receiver.OnEvent(10, 1, envelope(5)); });
    RunSeconds(0.3F);
    EXPECT_EQ(game.moves, (std::vector<std::int64_t>{4, 5}));

    // A second start ends the first client: it leaves its room and disconnects.
    Plexor::Initialize();
    EXPECT_EQ(service.disconnects, 1);
    EXPECT_GE(service.leaves, 1);
    // The game's room went with that client: leaving it later leaves nothing that the new client may be in.
    const int leaves = service.leaves;
    // The game still holds its session, but the client behind it has ended. Neither the leave nor
    // the "Rematch" barrier may reach the service, which now belongs to the new client.
    game.Leave();
    game.Sync("Rematch");
    EXPECT_EQ(service.leaves, leaves);
    EXPECT_EQ(std::ranges::count(service.raised, std::pair<int, JsonValue>{11, JsonValue("Rematch")}), 0);
}

TEST_F(RealtimePlexorTest, ARoomForAnotherNumberOfPlayersOrForASearchGivenUpIsLeft) {
    Connect();
    Plexor::FindGame(*selector, rank, 2, 0, game);
    Engine::RealtimeRoom big = RoomOf({PlayerOf(1, "LOCAL")});
    // The search asked for two players, so a room for 100 is left and the game gets no session.
    big.maxPlayers = 100;
    service.room = big;
    service.state = Engine::RealtimeState::Joined;
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    RunSeconds(0.3F);
    EXPECT_FALSE(game.Session());
    EXPECT_EQ(service.leaves, 1);

    // Given up before its answer: the answer's room is left, and the next search waits until it is.
    service.state = Engine::RealtimeState::Joining;
    Plexor::FindGame(*selector, rank, 2, 0, game);
    Plexor::AbortFind();
    Plexor::FindGame(*selector, rank, 2, 0, game);
    EXPECT_EQ(service.searches.size(), 2u) << "sent while the room of the search given up was still to come";
    service.room = RoomOf({PlayerOf(1, "LOCAL")});
    service.state = Engine::RealtimeState::Joined;
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    // Both follow within the callback, before the engine runs: the unwanted room is left, and only
    // then is the held search sent as the third.
    EXPECT_EQ(service.leaves, 2);
    EXPECT_EQ(service.searches.size(), 3u);
    RunSeconds(0.3F);
    EXPECT_FALSE(game.Session());
    // This answer belongs to the third search and has the right size, so it is the one that gives
    // the game its session.
    service.room = RoomOf({PlayerOf(1, "LOCAL"), PlayerOf(2, "PEER")});
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    RunSeconds(0.3F);
    EXPECT_TRUE(game.Session());
}

TEST_F(RealtimePlexorTest, ADroppedLinkIsConnectedAgainOnlyOutsideARoom) {
    RealtimeClient client(service, "ulvaro-duels", std::chrono::milliseconds(1));
    client.StartClient();
    service.Tell([](auto& receiver) { receiver.OnConnected(); });
    DuelRank info;
    client.FindGame(*RoomInfoSelector::NumericInfo("rank"), info, 2);
    service.room = RoomOf({PlayerOf(1, "LOCAL")});
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    // Only the state changes and no callback is told, so the client's loop has to notice the drop
    // by itself.
    service.state = Engine::RealtimeState::Disconnected;
    // Real time, since the loop does not follow the engine's steps. The sleep outlasts the first
    // retry by 300 milliseconds, so a retry made inside a room would already have been counted.
    std::this_thread::sleep_for(RealtimeClient::kFirstRetry + std::chrono::milliseconds(300));
    EXPECT_EQ(service.connects, 1) << "connected again while in a room";

    // Tells the client that the room is over, which is what allows it to connect again.
    client.SessionLeft();
    // Polls up to a limit, as the moment of the retry depends on the loop; the limit keeps a
    // missing retry from hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (service.connects < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(service.connects, 2);
}

TEST_F(RealtimePlexorTest, ALinkThatDropsInARoomTellsItsGameOnceEvenBeforeTheGameIsThere) {
    Connect();
    Plexor::FindGame(*selector, rank, 2, 0, game);
    service.room = RoomOf({PlayerOf(1, "PEER"), PlayerOf(2, "LOCAL")}, 2);
    service.state = Engine::RealtimeState::Joined;
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    // The link drops after the join but before an engine step has built the session. The drop has
    // to be kept and told once the game is there, while the session itself stays and reports that
    // it is not linked.
    service.state = Engine::RealtimeState::Disconnected;
    service.Tell([](auto& receiver) { receiver.OnDisconnected("cut"); });
    RunSeconds(0.3F);
    ASSERT_TRUE(game.Session());
    EXPECT_EQ(game.linkLost, 1);
    EXPECT_FALSE(game.Session()->IsLinked());
    service.Tell([](auto& receiver) { receiver.OnDisconnected("cut"); });
    RunSeconds(0.3F);
    EXPECT_EQ(game.linkLost, 1);
}

TEST_F(RealtimePlexorTest, AGameByIdHasARoomOfItsOwnThatAnotherJoinsByTheId) {
    std::string failure;
    PlexodGame::BeginGame(2).Catch([&](const std::string& why) { failure = why; });
    RunSeconds(0.1F);
    EXPECT_NE(failure.find("Failed to connect"), std::string::npos) << "no client yet";

    Connect();
    // Cleared so that the next check cannot pass on the message of the first failure.
    failure.clear();
    PlexodGame::BeginGame(2).Catch([&](const std::string& why) { failure = why; });
    RunSeconds(0.1F);
    EXPECT_NE(failure.find("Failed to connect"), std::string::npos) << "the request was not sent";

    service.acceptRooms = true;
    std::shared_ptr<PlexodGame> begun;
    PlexodGame::BeginGame(2).Then([&](const std::shared_ptr<PlexodGame>& game) { begun = game; });
    // The fake's room carries no properties, so the id checked below can only come from the
    // request that BeginGame made.
    service.room = RoomOf({PlayerOf(1, "LOCAL")});
    service.Tell([](auto& receiver) { receiver.OnCreatedRoom(); });
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    RunSeconds(0.3F);
    ASSERT_TRUE(begun);
    EXPECT_TRUE(begun->Id.starts_with("Game"));
    // "Game" and thirty more characters, the same form that PlexoUtility::GenerateGameId gives.
    EXPECT_EQ(begun->Id.size(), 34u);
    EXPECT_EQ(service.createdProps.Find("Id")->AsText(), begun->Id);
    EXPECT_EQ(begun->Limit(), 2);
    EXPECT_EQ(begun->PlayerIds(), (std::vector<std::string>{"LOCAL"}));

    std::shared_ptr<PlexodGame> joined;
    // Joining by id is a request for a room whose "Id" property equals the given one. The same
    // fake now plays the second player's side, so its room is replaced by one that the peer
    // opened.
    PlexodGame::ConnectToGame(begun->Id).Then([&](const std::shared_ptr<PlexodGame>& game) { joined = game; });
    service.room = RoomOf({PlayerOf(1, "PEER"), PlayerOf(2, "LOCAL")}, 2);
    service.Tell([](auto& receiver) { receiver.OnJoinedRoom(); });
    RunSeconds(0.3F);
    ASSERT_TRUE(joined);
    EXPECT_EQ(service.expectedProps.Find("Id")->AsText(), begun->Id);
    EXPECT_EQ(joined->Id, begun->Id);
    EXPECT_EQ(joined->GetSyncReceivers("LOCAL"), (std::vector<std::string>{"PEER"}));
}
