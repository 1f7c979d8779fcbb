/*
 * Drives a RemoteGame through a scripted session and checks what reaches the game, its handlers
 * and its outside listeners, and in which order. A test seats players in FakeSession, hands the
 * session to the game, fires the session's Trigger methods by hand and runs frames so that queued
 * work arrives. NotingGame and Ear turn each call into a line of text, and the tests compare whole
 * lists, so a missing, repeated or reordered call fails. The game's own lines and the listeners'
 * lines go to two separate vectors. The last test leaves the session aside and looks at the
 * registered local player and the credentials.
 */
#include <gtest/gtest.h>

#include "OnlineStandIns.h"
#include "online/plexo/PlexoUtility.h"
#include "online/plexo/Plexor.h"
#include "online/plexo/RemoteGame.h"
#include "support/EngineTest.h"

using Engine::JsonValue;

namespace {

// The player record of these tests. In JSON its username is kept under the key "u", so {"u":
// "PEER"} reads as a Seat whose username is "PEER".
struct Seat final : PlayerInfo {
    static void Describe(Engine::TypeBuilder<Seat>& type) {
        type.Base<PlayerInfo>().Field("username", &Seat::username);
    }
    // Written in the concrete type so that Value::Of receives a Seat; in the base, *this would be
    // a plain PlayerInfo.
    Engine::Value View() override { return Engine::Value::Of(*this); }
    std::string username;
};

struct Move final : ActionRecord<Move> {
    static void Describe(Engine::TypeBuilder<Move>& type) { type.Base<ActionInfo>().Field("pit", &Move::pit); }
    std::int64_t pit = 0;
};

// An action for which NotingGame declares no handler, so it shows up with general listeners but
// leaves no line in the game's own notes.
struct Power final : ActionRecord<Power> {
    static void Describe(Engine::TypeBuilder<Power>& type) { type.Base<ActionInfo>().Field("id", &Power::id); }
    std::int64_t id = 0;
};

// A live record whose points travel under the key "p".
struct Score final : GameInfo {
    static void Describe(Engine::TypeBuilder<Score>& type) { type.Base<GameInfo>().Field("points", &Score::points); }
    Engine::Value View() override { return Engine::Value::Of(*this); }
    std::int64_t points = 0;
};

/// A session whose players, arrivals and barriers the test sets.
class FakeSession final : public AnsweringRoom {
public:
    explicit FakeSession(std::int64_t roomLimit) { limit = roomLimit; }

    // Changes the stored players only and tells nobody. With a game already running, a test must
    // also call TriggerPlayerAddedListeners; players seated before InitializeGame are found
    // without it.
    void Seat(const std::string& id, int index, JsonValue info = JsonValue()) {
        // Without a record of its own a player gets its id as username, so Id and username read
        // the same in later expectations.
        if (info.IsNull())
            info = JsonValue::MakeObject({{"u", id}});
        // Set on given records too, because the game orders its players by this number.
        info.Set("Index", index);
        // Taken after the record is complete, so the lock covers nothing but the change to
        // players.
        const std::scoped_lock guard(lock);
        players[id] = std::move(info);
    }
    void Unseat(const std::string& id) {
        const std::scoped_lock guard(lock);
        players.erase(id);
    }

    JsonValue GetLiveGameInfo(const std::string& name) override {
        // A null value means that nothing is stored, which makes the game fall back on the
        // caller's default. Asking contains first keeps the lookup from adding an empty entry to
        // live.
        return live.contains(name) ? live[name] : JsonValue();
    }
    Core::Net::Promise<> UpdateGameInfo(const std::string& name, const JsonValue& info) override {
        published.emplace_back(name, info);
        // Already completed, so whoever waits for the publishing goes on without a frame being
        // run.
        return Core::Net::Promise<>::Instant();
    }
    void StopLiveGameInfo(const std::string& name) override { stopped.push_back(name); }

    std::map<std::string, JsonValue> live;
    std::vector<std::pair<std::string, JsonValue>> published;
    std::vector<std::string> stopped;
};

/// A game that notes what it is told, with a handler of each kind.
class NotingGame final : public RemoteGame<Seat> {
public:
    void OnGameInitialized() override { notes.emplace_back("initialized"); }
    void OnPlayerDisconnected(const Player& player) override { notes.push_back("gone " + player->Id); }

    std::vector<std::string> notes;
    bool withHandlers = true;

protected:
    void DeclareHandlers() override {
        if (!withHandlers)
            return;
        OnAction<Move>([this](const Move& move, const Player& provider) {
            // The provider is null when the sender is not among the game's players, hence the
            // check before reading its Id.
            notes.push_back("handled move " + std::to_string(move.pit) + " of " + (provider ? provider->Id : "nobody"));
        });
        OnSync([this](const std::string& id) { notes.push_back("handled sync " + id); });
        // Runs in addition to the general handler above and after it: one "Rematch" leaves
        // "handled sync Rematch", then "handled rematch".
        OnSync("Rematch", [this] { notes.emplace_back("handled rematch"); });
    }
};

/// Hears a game in every way there is, and notes it under its name.
struct Ear final : Engine::Tracked,
                   NotingGame::PlayerListener,
                   NotingGame::SyncListener,
                   NotingGame::SyncFailedListener,
                   NotingGame::ActionPerformedListener,
                   NotingGame::ActionPerformedListenerOf<Move>,
                   NotingGame::GameInfoUpdatedListenerOf<Score> {
    Ear(std::string name, std::vector<std::string>& notes) : name(std::move(name)), notes(notes) {}

    void OnPlayerDisconnected(const NotingGame::Player& player) override { Note("gone " + player->Id); }
    void OnSync(const std::string& id) override { Note("sync " + id); }
    void OnSyncLate(const std::string& id) override { Note("late " + id); }
    void OnSyncFailed(const std::string& id) override { Note("failed " + id); }
    void OnActionPerformed(const std::shared_ptr<ActionInfo>& action, const NotingGame::Player& provider) override {
        Note("any " + action->GetSerializedType() + " of " + (provider ? provider->Id : "nobody"));
    }
    void OnActionPerformed(const Move& move, const NotingGame::Player& provider) override {
        // Reads username where the general listener reads Id. Getting at username shows that the
        // provider arrives as a Seat and not just as a PlayerInfo.
        Note("move " + std::to_string(move.pit) + " of " + (provider ? provider->username : "nobody"));
    }
    void OnGameInfoUpdated(Score& score) override { Note("score " + std::to_string(score.points)); }

    void Note(const std::string& what) { notes.push_back(name + ": " + what); }

    std::string name;
    // A reference to the fixture's vector, so several ears write into one list and their relative
    // order can be compared.
    std::vector<std::string>& notes;
};

class RemoteGameTest : public EngineTest {
protected:
    // Runs anew before each test. The user id has to be set before Register, which files the local
    // player under the id current at that moment; the Seat itself is given only a username.
    RemoteGameTest() {
        ActionTypes::Register<Move>();
        ActionTypes::Register<Power>();
        Plexor::Auth().SetUid("LOCAL");
        Seat self;
        self.username = "me";
        Plexor::Register(self);
    }

    /// A game in a room of two where the peer entered first.
    void Start() {
        session->Seat("PEER", 1);
        session->Seat("LOCAL", 2);
        game.InitializeGame(session);
        RunFrames(3);
    }

    std::shared_ptr<FakeSession> session = std::make_shared<FakeSession>(2);
    NotingGame game;
    std::vector<std::string> notes;
};

}  // namespace

// Covers the life of a room: waiting, filling up, passing the singular role round and losing a
// player.
TEST_F(RemoteGameTest, StartsOnceWhenTheRoomIsFullWithTheFirstEntrantSingular) {
    session->Seat("LOCAL", 2);
    game.InitializeGame(session);
    RunFrames(3);
    EXPECT_TRUE(game.notes.empty()) << "started alone";
    ASSERT_EQ(game.Players().size(), 1u);
    EXPECT_EQ(game.Players()[0]->username, "LOCAL");
    EXPECT_EQ(game.Players()[0]->Index, 2);

    // A record that does not read is left out, and the others stay.
    session->Seat("PEER", 1);
    // The username is an array where text is expected, so this record cannot be read. ODD must not
    // count: two players remain, and its arrival must not initialize the game again.
    session->Seat("ODD", 3, JsonValue::MakeObject({{"u", JsonValue::MakeArray()}}));
    session->TriggerPlayerAddedListeners("PEER");
    session->TriggerPlayerAddedListeners("ODD");
    RunFrames(3);
    EXPECT_EQ(game.notes, (std::vector<std::string>{"initialized"}));
    ASSERT_EQ(game.Players().size(), 2u);
    // LOCAL was in the game first, yet PEER with index 1 goes ahead of LOCAL with index 2: order
    // follows Index, not arrival.
    EXPECT_EQ(game.Players()[0]->Id, "PEER");
    EXPECT_EQ(game.Singular()->Id, "PEER");
    EXPECT_FALSE(game.IsSingular());
    EXPECT_EQ(game.Id(), session->Id);

    // The role moves to the next player and wraps round at the end: PEER to LOCAL, then back to
    // PEER.
    game.PassOnSingular();
    EXPECT_TRUE(game.IsSingular());
    game.PassOnSingular();
    EXPECT_EQ(game.Singular()->Id, "PEER");

    // A player who leaves is taken off once, and told of to the game and its listeners.
    Ear ear("ear", notes);
    game.AddPlayerListener(&ear);
    session->Unseat("PEER");
    session->TriggerPlayerRemovedListeners("PEER");
    RunFrames(3);
    EXPECT_EQ(game.notes, (std::vector<std::string>{"initialized", "gone PEER"}));
    EXPECT_EQ(notes, (std::vector<std::string>{"ear: gone PEER"}));
    ASSERT_EQ(game.Players().size(), 1u);
    // With one player left there is nobody to pass the role to, and the call throws instead of
    // leaving it where it is.
    EXPECT_THROW(game.PassOnSingular(), std::logic_error);
}

TEST_F(RemoteGameTest, TypedListenersHearTheirRecordFirstAndHandlersGetTheSender) {
    Start();
    Ear ear("ear", notes);
    game.AddActionPerformedListener<Move>(&ear);
    game.AddActionPerformedListener(&ear);
    // Adding the same listener again has no effect; otherwise each "any" line below would appear
    // twice.
    game.AddActionPerformedListener(&ear);
    auto move = std::make_shared<Move>();
    move->pit = 4;
    auto power = std::make_shared<Power>();
    session->TriggerActionPerformedListeners(move->GetSerializedType(), move, "PEER");
    session->TriggerActionPerformedListeners(power->GetSerializedType(), power, "PEER");
    // STRANGER has no seat. The action is still delivered, to listeners and handler alike, but
    // with a null provider, which gives "of nobody".
    session->TriggerActionPerformedListeners(move->GetSerializedType(), move, "STRANGER");
    RunFrames(3);
    const std::string moveType = move->GetSerializedType();
    const std::string powerType = power->GetSerializedType();
    EXPECT_EQ(notes, (std::vector<std::string>{"ear: move 4 of PEER", "ear: any " + moveType + " of PEER",
                                               "ear: any " + powerType + " of PEER", "ear: move 4 of nobody",
                                               "ear: any " + moveType + " of nobody"}));
    EXPECT_EQ(game.notes,
              (std::vector<std::string>{"initialized", "handled move 4 of PEER", "handled move 4 of nobody"}));

    // Sending goes to the session, to the others only.
    Move mine;
    mine.pit = 2;
    game.SendAction(mine);
    // Takes just the type, with no record to fill in first.
    game.JustSendAction<Power>();
    ASSERT_EQ(session->sent.size(), 2u);
    // Only PEER is listed, still marked as not having received the action; the sender is not among
    // its own recipients.
    EXPECT_EQ(session->sent[0].received, (std::map<std::string, bool>{{"PEER", false}}));
    EXPECT_EQ(session->sent[0].lifetime, 2);
    EXPECT_EQ(session->sent[1].actionInfoType, powerType);
}

TEST_F(RemoteGameTest, SyncsReachGeneralListenersFirstAndPurgeKeepsThoseOfAnId) {
    Start();
    Ear general("general", notes);
    Ear populate("populate", notes);
    game.AddSyncListener(&general);
    game.AddSyncListener(&general);
    // Bound to two ids, so this ear hears "Populate" but neither "TimeTurn" nor the late
    // "Rematch".
    game.AddSyncListener(&populate, {"Populate", "PopulateComplete"});
    session->TriggerSyncListeners("Populate");
    session->TriggerSyncListeners("TimeTurn");
    // A late sync goes to OnSyncLate alone. The game's handlers are not run for it, which is why
    // game.notes has no line from this call.
    session->TriggerSyncLateListeners("Rematch");
    RunFrames(5);
    EXPECT_EQ(notes, (std::vector<std::string>{"general: sync Populate", "populate: sync Populate",
                                               "general: sync TimeTurn", "general: late Rematch"}));

    notes.clear();
    // Drops the listeners added without an id. The ear bound to ids stays, and so do the game's
    // own handlers, which still note both syncs that follow.
    game.Purge();
    session->TriggerSyncListeners("PopulateComplete");
    session->TriggerSyncListeners("Rematch");
    RunFrames(6);
    EXPECT_EQ(notes, (std::vector<std::string>{"populate: sync PopulateComplete"}));
    // Only the listeners' vector was cleared, so this list also holds the lines from before the
    // purge.
    EXPECT_EQ(game.notes,
              (std::vector<std::string>{"initialized", "handled sync Populate", "handled sync TimeTurn",
                                        "handled sync PopulateComplete", "handled sync Rematch", "handled rematch"}));
    game.Sync("TimeTurn");
    EXPECT_EQ(session->syncs, (std::vector<std::string>{"TimeTurn"}));
    game.Leave();
    EXPECT_EQ(session->leaves, 1);
}

// InitializeGame is never called here, and no frames are run: the failures must be noted before
// Sync returns. General listeners again come before those bound to the id.
TEST_F(RemoteGameTest, WithoutASessionEverySyncFailsAtOnceAndNothingIsSent) {
    Ear general("general", notes);
    Ear rematch("rematch", notes);
    game.AddSyncFailedListener(&general);
    game.AddSyncFailedListener(&rematch, {"Rematch"});
    game.Sync("Populate");
    game.Sync("Rematch");
    EXPECT_EQ(notes, (std::vector<std::string>{"general: failed Populate", "general: failed Rematch",
                                               "rematch: failed Rematch"}));
    Move move;
    // Nothing is compared for this call and the next; they only have to return without throwing
    // when there is no session.
    game.SendAction(move);
    game.Leave();
    game.SetId("BOT_GAME");
    EXPECT_EQ(game.Id(), "BOT_GAME");
}

TEST_F(RemoteGameTest, ALiveGameInfoIsPublishedFromItsDefaultAndReadBackFromTheSession) {
    Start();
    Ear ear("ear", notes);
    game.AddGameInfoUpdatedListener<Score>(&ear);
    auto start = std::make_shared<Score>();
    start->points = 3;
    // The session holds nothing under "score", so the default becomes the tracked record, as the
    // same object and not a copy, and is published once with p = 3.
    const auto score = game.GetLiveGameInfo<Score>("score", start);
    EXPECT_EQ(score, start);
    ASSERT_EQ(session->published.size(), 1u);
    EXPECT_EQ(session->published[0].first, "score");
    EXPECT_EQ(session->published[0].second.Find("p")->AsInt(), 3);
    // No default is needed now, since the name is already tracked and the same pointer comes back.
    EXPECT_EQ(game.GetLiveGameInfo<Score>("score"), score) << "tracked once";

    session->TriggerGameInfoUpdatedListeners("score", JsonValue::MakeObject({{"p", 9}}));
    // Nobody asked for this name, so the update is dropped; if it were not, "ear: score 1" would
    // follow "ear: score 9".
    session->TriggerGameInfoUpdatedListeners("untracked", JsonValue::MakeObject({{"p", 1}}));
    // The update is written into the existing object, so pointers handed out earlier see 9, and
    // the listener has been told without a frame being run.
    EXPECT_EQ(score->points, 9);
    EXPECT_EQ(notes, (std::vector<std::string>{"ear: score 9"}));
    score->Stop();
    EXPECT_EQ(session->stopped, (std::vector<std::string>{"score"}));

    session->live["kept"] = JsonValue::MakeObject({{"p", 5}});
    // A stored record wins over the default. start is the same object as score and holds 9 by now,
    // so the 5 can only come from the session.
    EXPECT_EQ(game.GetLiveGameInfo<Score>("kept", start)->points, 5);
}

TEST_F(RemoteGameTest, TheLocalPlayerIsRegisteredUnderTheUserIdOfThatMoment) {
    const auto& self = Plexor::Player()->Self;
    ASSERT_TRUE(self);
    EXPECT_EQ(self->Id, "LOCAL");
    EXPECT_EQ(self->playerInfo.Find("u")->AsText(), "me");
    EXPECT_EQ(self->GetInfo<Seat>().username, "me");
    std::string other;
    // The lambda writes to a local by reference, so the answer has to arrive during the frames run
    // below, while other still exists.
    Plexor::Player()->GetRemotePlayerInfo<Seat>("id").Then([&](const Seat& seat) { other = seat.Id + seat.username; });
    RunFrames(3);
    EXPECT_EQ(other, "id");
    // Auth and the engine's provider must hand out one and the same object, or a user id set
    // through one would be unknown to the other.
    EXPECT_EQ(&Plexor::Auth(), Engine::Provided<MultiplayerCredentials>());
    EXPECT_THROW(Plexor::Auth().UseCredentials({.serverAuthCode = "code"}), std::logic_error);
    bool signedIn = false;
    // No frames are run before the check, so signing in must already be complete when Then is
    // attached.
    Plexor::Auth().SignIn().Then([&] { signedIn = true; });
    EXPECT_TRUE(signedIn);
}
