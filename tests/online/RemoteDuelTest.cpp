#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/TypeOf.h"
#include "engine/services/Backend.h"
#include "engine/services/Network.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/board/Slot.h"
#include "game/engine/modes/Duel.h"
#include "game/engine/modes/GameModeManager.h"
#include "game/engine/turns/TimedTurnsBoardManager.h"
#include "game/engine/turns/TurnBoardManager.h"
#include "game/powerups/PowerupBoardManager.h"
#include "game/powerups/PowerupStack.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/RemoteController.h"
#include "online/multiplayer/RemoteDuel.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "online/plexo/PlexodGame.h"
#include "online/plexo/Plexor.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "support/GameTest.h"

namespace {

using Engine::JsonValue;

class FakeBackend final : public Engine::BackendService {
public:
    void LoginWithDevice(const std::string&, bool, Done<Engine::BackendLogin> done) override {
        done({.value = Engine::BackendLogin{.playerId = "0123456789ABCDEF", .token = "secret"}});
    }
    void LoginWithCustomId(const std::string&, bool, Done<Engine::BackendLogin>) override {}
    void GetTitleData(const std::vector<std::string>&, Done<std::map<std::string, std::string>> done) override {
        done({.value = std::map<std::string, std::string>{{"minVersionAndroid", "0.0.1"}}});
    }
    void UpdateUserData(const std::map<std::string, std::optional<std::string>>&,
                        Done<Engine::BackendNothing> done) override {
        done({.value = Engine::BackendNothing{}});
    }
    void GetUserData(const std::string&, const std::vector<std::string>&,
                     Done<std::map<std::string, std::string>>) override {}
    void GetServerTime(Done<std::int64_t>) override {}
    void WritePlayerEvent(const std::string&, const std::string&, Done<Engine::BackendNothing>) override {}
};

class LocalNetwork final : public Engine::Network {
public:
    class Answered final : public Engine::Ping {
    public:
        bool IsDone() override { return true; }
        int Time() const override { return 1; }
    };
    int CurrentReachability() override { return ThroughLocalArea; }
    std::unique_ptr<Engine::Ping> StartPing(const std::string&) override { return std::make_unique<Answered>(); }
};

constexpr const char* kPeer = "PEER";

/// A room of two, in which the test plays the other device: it reads what this device sends, sends records of its
/// own, arrives at barriers and leaves. Unless told otherwise the peer has already arrived at every barrier that this
/// device arrives at.
class DuelRoom final : public PlexodGame {
public:
    DuelRoom(const std::string& localId, bool localFirst) : local(localId) {
        limit = 2;
        MatchDuelPlayer self;
        self.username = "Local";
        self.peerId = Plexor::Auth().UID();
        MatchDuelPlayer peer;
        peer.username = "Peer";
        peer.rank = 7;
        peer.peerId = "PEER_UID";
        JsonValue selfEntry = self.Serialize();
        selfEntry.Set("Index", localFirst ? 0 : 1);
        JsonValue peerEntry = peer.Serialize();
        peerEntry.Set("Index", localFirst ? 1 : 0);
        players[local] = selfEntry;
        players[kPeer] = peerEntry;
    }
    JsonValue GetLiveGameInfo(const std::string&) override { return {}; }
    Core::Net::Promise<JsonValue> GetGameInfo(const std::string&) override {
        return Core::Net::Promise<JsonValue>::Instant(JsonValue());
    }
    Core::Net::Promise<> UpdateGameInfo(const std::string&, const JsonValue&) override {
        return Core::Net::Promise<>::Instant();
    }
    void StopLiveGameInfo(const std::string&) override {}
    Core::Net::Promise<> Sync(const std::string& id) override {
        syncs.push_back(id);
        if (peerAnswers || peerArrived.erase(id) > 0) {
            SyncComplete(id);
        } else {
            localArrived.insert(id);
        }
        return Core::Net::Promise<>::Instant();
    }
    Core::Net::Promise<> Leave() override {
        ++leaves;
        return Core::Net::Promise<>::Instant();
    }
    void Terminate() override {}
    std::string LocalId() const override { return local; }

    void PeerSync(const std::string& id) {
        if (localArrived.erase(id) > 0) {
            SyncComplete(id);
        } else {
            peerArrived.insert(id);
        }
    }
    template <class A>
    void PeerSends(const A& record) {
        TriggerActionPerformedListeners(Engine::TypeOf<A>().name, std::make_shared<A>(record), kPeer);
    }
    void PeerLeaves() {
        {
            const std::scoped_lock guard(lock);
            players.erase(kPeer);
        }
        TriggerPlayerRemovedListeners(kPeer);
    }
    /// The records of that type sent so far, oldest first.
    template <class A>
    std::vector<A> Sent() const {
        std::vector<A> found;
        for (const Action& action : sent) {
            if (action.actionInfoType == A().GetSerializedType()) {
                A record;
                record.Parse(action.actionInfo);
                found.push_back(record);
            }
        }
        return found;
    }

    std::vector<std::string> syncs;
    std::vector<Action> sent;
    bool peerAnswers = true;
    int leaves = 0;

protected:
    Core::Net::Promise<> SendActionRelay(const Action& action) override {
        sent.push_back(action);
        return Core::Net::Promise<>::Instant();
    }

private:
    std::string local;
    std::set<std::string> localArrived;
    std::set<std::string> peerArrived;
};

struct StartCounter final : Engine::Tracked, GameModeManager::GameModeListener {
    void OnGameModeStart(GameMode&) override { ++starts; }
    void OnGameModeEnd(GameMode&, const GameResults& results) override {
        ++ends;
        last = results;
    }
    int starts = 0;
    int ends = 0;
    GameResults last;
};

/// Counts the pits' and stores' stones of both sides, in sowing order.
std::vector<int> Counts(const Board& board) {
    std::vector<int> counts;
    for (const auto& player : board.players) {
        for (const auto& slot : player->slots)
            counts.push_back(slot->GetNumberOfBalls());
    }
    return counts;
}

class RemoteDuelGame : public GameTest {
protected:
    void SetUp() override {
        beforeGame = [] {
            Engine::Provide<Engine::BackendService>(std::make_shared<FakeBackend>());
            Engine::Provide<Engine::Network>(std::make_shared<LocalNetwork>());
        };
        Play("level 5\ntap OnlineTab");
        RunSeconds(1);
        ASSERT_EQ(Session().Status(), MultiplayerManager::MultiplayerStatus::Connected);
        GameModeManager::Instance()->AddGameModeListener<Duel>(&counter, GameTag::Multiplayer);
    }

    static MultiplayerManager& Session() { return *MultiplayerManager::Instance(); }
    static RemoteDuelControl& Control() { return *Session().remoteDuelControl; }
    template <class T>
    static T& Sub() {
        return *Control().GetSubControl<T>();
    }
    static Board& TheBoard() { return *Control().CurrentDuel()->board; }
    static Player& Human() { return *TheBoard().GetPlayerControlledPlayer(); }
    static Player& Remote() { return *TheBoard().GetRemoteControlledPlayer(); }
    static int HumanIndex() { return TheBoard().IndexOf(Human()); }
    static RemoteController& Controller() { return *Remote().controller.As<RemoteController>(); }
    static TurnBoardManager& Turns() { return *TheBoard().turnManager; }

    /// Finds the room and launches the duel; `localFirst` makes this device the singular one, which moves first.
    void Meet(bool localFirst = true) {
        const auto& self = Plexor::Player()->Self;
        room = std::make_shared<DuelRoom>(self ? self->Id : Plexor::Auth().UID(), localFirst);
        room->peerAnswers = peerAnswers;
        Session().FindMatch();
        Session().remoteDuel->InitializeGame(room);
        RunUntil([&] { return counter.starts == 1; }, "the duel's start", 20);
        if (!localFirst && peerAnswers)
            PeerPopulates(peerDesign);
    }
    /// As the singular device: once this device waits at "Populate", the peer's counts for its rows and this one's.
    void PeerPopulates(const std::vector<SlotPopulateAction::Row>& rows) {
        RunUntil([&] { return std::ranges::count(room->syncs, "Populate") > populates; }, "the populate barrier", 10);
        ++populates;
        RunFrames(2);
        room->PeerSends(SlotPopulateAction::CreateFrom(rows));
    }
    /// Until the turns run and the named side has the turn.
    void UntilTurnOf(Player& player) {
        RunUntil([&] { return Turns().activePlayer == &player && !Turns().IsHalted(); }, "the side's turn", 10);
        RunFrames(2);
    }
    /// The first pit of the side that has stones, in sowing order.
    static int FullPit(const Player& player) {
        for (int slot = 0; slot < kPitsPerSide; ++slot) {
            if (player.slots[slot]->GetNumberOfBalls() > 0)
                return slot;
        }
        return -1;
    }
    /// The move that the other device makes on its own pit, in its numbering.
    RemoteMoveAction PeerMove(int slot) const {
        RemoteMoveAction move;
        move.moveIndex = 0;
        move.playerIndex = 1 - TheBoard().IndexOf(Remote());
        move.slotIndex = slot;
        return move;
    }
    /// Until the move that runs now has ended and the next turn has begun.
    void UntilMoveDone() {
        const int turns = Turns().GetNumberOfTurns();
        RunUntil([&] { return Turns().GetNumberOfTurns() > turns; }, "the next turn", 30);
        RunFrames(2);
    }

    std::shared_ptr<DuelRoom> room;
    bool peerAnswers = true;
    long populates = 0;
    /// The peer's own row first, in its scene order.
    std::vector<SlotPopulateAction::Row> peerDesign = {{{1, 2, 3, 4, 5, 3}, 0}, {{5, 4, 3, 2, 1, 4}, 0}};
    StartCounter counter;
};

}  // namespace

TEST_F(RemoteDuelGame, TheHumansMoveIsSentAndThePeersMovesArePlayedMirroredOnePerTurn) {
    Meet();
    ASSERT_TRUE(Remote().controller.As<RemoteController>()) << "the opponent's side is not played from the wire";
    UntilTurnOf(Human());

    // The peer's move arrives early: it waits for the opponent's turn.
    const int peerPit = FullPit(Remote());
    room->PeerSends(PeerMove(peerPit));
    RunFrames(3);
    EXPECT_TRUE(Controller().HasActionsQueued());

    const int humanPit = FullPit(Human());
    Human().slots[humanPit]->Select();
    ASSERT_EQ(room->Sent<RemoteMoveAction>().size(), 1U);
    const RemoteMoveAction sent = room->Sent<RemoteMoveAction>().front();
    EXPECT_EQ(sent.playerIndex, HumanIndex());
    EXPECT_EQ(sent.slotIndex, humanPit);
    EXPECT_EQ(sent.moveIndex, 0);

    // The sender's own pit is the opponent's pit of the same number here.
    const int stones = Remote().slots[peerPit]->GetNumberOfBalls();
    RunUntil([&] { return Remote().slots[peerPit]->GetNumberOfBalls() == 0; }, "the peer's move", 30);
    EXPECT_GT(stones, 0);
    EXPECT_FALSE(Controller().HasActionsQueued());
    EXPECT_EQ(room->Sent<RemoteMoveAction>().size(), 1U) << "a move of the opponent's side was sent back";
}

TEST_F(RemoteDuelGame, AnEmptyQueueAtTheOpponentsTurnIsToldAndASecondActionWaitsForTheNextTurnStart) {
    Meet(false);
    struct Ear final : Engine::Tracked, RemoteController::ActionQueueCompletedListener {
        void OnActionQueueCompleted() override { ++heard; }
        int heard = 0;
    } ear;
    Controller().AddActionQueueCompletedListener(&ear);
    UntilTurnOf(Remote());
    EXPECT_GE(ear.heard, 1) << "the opponent's turn began with nothing queued, untold";
    room->PeerSends(PeerMove(FullPit(Remote())));
    RunFrames(1);
    EXPECT_FALSE(Controller().HasActionsQueued()) << "the move was not carried out at once";
    // A second move arrives while the first is sown: a proceed alone does not play it.
    room->PeerSends(PeerMove(FullPit(Remote())));
    RunFrames(5);
    EXPECT_TRUE(Controller().HasActionsQueued());
    UntilMoveDone();
    if (Turns().activePlayer == &Remote()) {
        // A free turn: the next turn start plays it.
        RunFrames(5);
        EXPECT_FALSE(Controller().HasActionsQueued());
    } else {
        EXPECT_TRUE(Controller().HasActionsQueued());
        const int before = ear.heard;
        UntilTurnOf(Human());
        EXPECT_EQ(ear.heard, before) << "the queue was told empty while it held a move";
    }
}

namespace {

/// The place in sowing order of the side's pit at `sceneIndex`.
int SowingIndex(const Player& player, int sceneIndex) {
    const auto& pit = player.GetPlaySlots().at(static_cast<std::size_t>(sceneIndex));
    return static_cast<int>(std::ranges::find(player.slots, pit) - player.slots.begin());
}

/// Whether `board` holds the sender's rows mirrored: the sender's pit (p, s) is the pit (1 - p, s) here.
void ExpectMirrored(const Board& board, const std::vector<SlotPopulateAction::Row>& senderRows) {
    for (int side = 0; side < 2; ++side) {
        for (int scene = 0; scene < kPitsPerSide; ++scene) {
            const int sowing = SowingIndex(*board.players[side], scene);
            EXPECT_EQ(board.players[1 - side]->slots[sowing]->GetNumberOfBalls(), senderRows[side].slots[scene])
                << "side " << side << ", pit " << scene;
        }
    }
}

}  // namespace

TEST_F(RemoteDuelGame, TheSingularDeviceFillsThePitsAndSendsThemAndTheTurnsWaitForBothBarriers) {
    peerAnswers = false;
    Meet();
    RunUntil([&] { return std::ranges::count(room->syncs, "Populate") == 1; }, "the populate barrier", 10);
    RunSeconds(1);
    EXPECT_TRUE(Turns().IsHalted());
    EXPECT_EQ(std::ranges::count(Counts(TheBoard()), 0), 14) << "the pits were filled before both arrived";
    room->PeerSync("Populate");
    RunSeconds(2);
    const auto sent = room->Sent<SlotPopulateAction>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_TRUE(Turns().IsHalted()) << "the turns ran before the other device had its stones";
    // The receiver swaps the rows; the sender's rows, as the receiver's design gives them back, are this board.
    const auto asReceived = sent.front().ToBoardDesign();
    const Board& board = TheBoard();
    for (int side = 0; side < 2; ++side) {
        for (int scene = 0; scene < kPitsPerSide; ++scene) {
            const int sowing = SowingIndex(*board.players[1 - side], scene);
            EXPECT_EQ(asReceived[1 - side].slots[scene], board.players[side]->slots[sowing]->GetNumberOfBalls())
                << "side " << side << ", pit " << scene;
        }
    }
    room->PeerSync("PopulateComplete");
    UntilTurnOf(Human());
}

TEST_F(RemoteDuelGame, TheOtherDeviceTakesTheSingularDevicesStonesMirrored) {
    Meet(false);
    UntilTurnOf(Remote());
    ExpectMirrored(TheBoard(), peerDesign);
    EXPECT_TRUE(room->Sent<SlotPopulateAction>().empty());
    EXPECT_EQ(std::ranges::count(room->syncs, "PopulateComplete"), 1);
}
