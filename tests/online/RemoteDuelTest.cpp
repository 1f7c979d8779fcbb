/*
 * Plays online duels on one device against a scripted peer, and checks both what this device sends
 * and what it does with what arrives. DuelRoom keeps the barrier arrivals of both sides, passes
 * the peer's records through the session's queue, and lets a test hold barriers back or drop the
 * link. RemoteDuelGame starts the search, hands such a room to the remote duel and waits for the
 * start. When the peer is the singular side it must also send the stones before turns can run. Two
 * parameterised suites repeat this for forged records and for lost links.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "OnlineTabGame.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/TypeOf.h"
#include "engine/scene/Scene.h"
#include "engine/services/Backend.h"
#include "engine/services/Network.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/GameModeManager.h"
#include "match/board/Player.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/PowerupStack.h"
#include "match/board/Slot.h"
#include "match/board/TimedTurnsBoardManager.h"
#include "match/board/TurnBoardManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MatchmakingManager.h"
#include "online/multiplayer/MultiplayerGameOverDisplay.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/RematchButtonDisplay.h"
#include "online/multiplayer/RemoteController.h"
#include "online/multiplayer/RemoteDuel.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "online/plexo/PlexodGame.h"
#include "online/plexo/Plexor.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "support/GameTest.h"

namespace {

using Engine::JsonValue;

// The peer's key in the room's player map and the sender's id of its records. It differs from the
// peerId "PEER_UID" inside the peer's own record.
constexpr const char* kPeer = "PEER";

/// A room of two, in which the test plays the other device: it reads what this device sends, sends records of its
/// own, arrives at barriers and leaves. Unless told otherwise the peer has already arrived at every barrier that this
/// device arrives at.
class DuelRoom final : public AnsweringRoom {
public:
    // Builds both players' records and stores them serialised, as the room's entries. "Index"
    // decides who is first: with `localFirst` this device gets 0 and the peer 1, otherwise the
    // reverse.
    DuelRoom(std::string localId, bool localFirst, const std::function<void(MatchDuelPlayer&)>& forge = {})
        : local(std::move(localId)) {
        limit = 2;
        MatchDuelPlayer self;
        self.username = "Local";
        self.peerId = Plexor::Auth().UID();
        MatchDuelPlayer peer;
        peer.username = "Peer";
        peer.rank = 7;
        peer.peerId = "PEER_UID";
        // The forging runs before the record is serialised, so whatever it writes reaches the game
        // by the same way as an honest record.
        if (forge)
            forge(peer);
        JsonValue selfEntry = self.Serialize();
        selfEntry.Set("Index", localFirst ? 0 : 1);
        JsonValue peerEntry = peer.Serialize();
        peerEntry.Set("Index", localFirst ? 1 : 0);
        players[local] = selfEntry;
        players[kPeer] = peerEntry;
    }
    // The returned promise is done at once in either case; that both sides have met is told only
    // by SyncComplete. An arrival of the peer that came earlier is used up here, so it serves one
    // meeting.
    Core::Net::Promise<> Sync(const std::string& id) override {
        syncs.push_back(id);
        // Tracked even when nobody answers, so that a barrier left waiting can still warn and
        // expire. The link drops that the session does not report are noticed only by that expiry.
        SyncTrackTimeout(id);
        if (peerAnswers || peerArrived.erase(id) > 0) {
            SyncComplete(id);
        } else {
            localArrived.insert(id);
        }
        return Core::Net::Promise<>::Instant();
    }
    std::string LocalId() const override { return local; }

    /// A third player, and a room made for three.
    void AddStranger() {
        MatchDuelPlayer stranger;
        stranger.username = "Stranger";
        JsonValue entry = stranger.Serialize();
        entry.Set("Index", 2);
        players["STRANGER"] = entry;
        limit = 3;
    }
    // The side that comes second completes the barrier. If this device already waits, it completes
    // now; otherwise the arrival is kept until Sync finds it. Erasing the id lets a later duel use
    // the same barrier name again.
    void PeerSync(const std::string& id) {
        if (localArrived.erase(id) > 0) {
            SyncComplete(id);
        } else {
            peerArrived.insert(id);
        }
    }
    /// Through the session's one queue, as what arrives from the room: after the barriers that completed before.
    template <class A>
    void PeerSends(const A& record) {
        // The record is copied to the heap because the action runs later from the queue, when the
        // caller's temporary is gone. Callers therefore run a few frames before they look at the
        // effect.
        OnMain([action = std::make_shared<A>(record)](PlexodGame& game) {
            game.TriggerActionPerformedListeners(Engine::TypeOf<A>().name, action, kPeer);
        });
    }
    /// This device's link to the room drops; unless `unheard`, the session tells the game so, as a realtime one does.
    void LinkDrops(bool unheard = false) {
        // Set before the listeners are queued, so that whoever asks IsLinked on hearing of the
        // failure already gets false.
        linked = false;
        if (!unheard)
            OnMain([](PlexodGame& game) { game.TriggerReconnectingFailedListeners(); });
    }
    bool IsLinked() const override { return linked; }
    void PeerLeaves() {
        {
            // The lock covers only the change to the map. It is released before the listeners run,
            // so none of them is called with it held, and they find the peer already gone.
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
            // Records of other types are passed over by their serialised type name. Each match is
            // parsed afresh, so the caller gets copies made from the wire form and not the objects
            // that were sent.
            if (action.actionInfoType == A().GetSerializedType()) {
                A record;
                record.Parse(action.actionInfo);
                found.push_back(record);
            }
        }
        return found;
    }

    // Read at the moment this device arrives. Turning it on later does not complete a barrier that
    // already waits; that still takes a PeerSync.
    bool peerAnswers = true;
    bool linked = true;

private:
    std::string local;
    // Barriers at which one side waits for the other. An id is in at most one of the two sets,
    // since the second side to arrive removes it instead of adding it.
    std::set<std::string> localArrived;
    std::set<std::string> peerArrived;
};

/// Counts the pits' and stores' stones of both sides, in sowing order.
std::vector<int> Counts(const Board& board) {
    // Both sides have six pits and a store, so the list holds 14 numbers, and 14 zeros mean an
    // empty board.
    std::vector<int> counts;
    for (const auto& player : board.players) {
        for (const auto& slot : player->slots)
            counts.push_back(slot->GetNumberOfBalls());
    }
    return counts;
}

// The accessors look up the current duel at every call, so they follow a rematch to its new board.
// Those that reach the board need a duel that has been launched; Control and Sub work before that.
class RemoteDuelGame : public OnlineTabGame {
protected:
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
        // The room must hold this device under the player's own id, or the realtime id when there
        // is no such player. The game tells the two entries apart by these keys.
        room = std::make_shared<DuelRoom>(self ? self->Id : Plexor::Auth().UID(), localFirst, forgePeer);
        // Copied once, when the room is made. After Meet a test has to change the room's flag, as
        // the fixture's own no longer has an effect.
        room->peerAnswers = peerAnswers;
        Session().FindMatch();
        Session().remoteDuel->InitializeGame(room);
        RunUntil([&] { return counter.starts == 1; }, "the duel's start", 20);
        // A device that is not singular waits for the other's stones. Without an answer the
        // "Populate" barrier would not complete, so in that case nothing is sent and the duel
        // stays at its opening.
        if (!localFirst && peerAnswers)
            PeerPopulates(peerDesign, 1);
    }
    /// As the singular device: once this device waits at "Populate", the peer's counts for its rows and this one's.
    void PeerPopulates(const std::vector<SlotPopulateAction::Row>& rows, long populate) {
        // The barrier has the same name in each duel of a session, and the room's list keeps
        // growing. A rematch therefore waits for the second arrival; waiting for one would be
        // satisfied by the first duel.
        RunUntil([&] { return std::ranges::count(room->syncs, "Populate") >= populate; }, "the populate barrier", 10);
        RunFrames(2);
        room->PeerSends(SlotPopulateAction::CreateFrom(rows));
    }
    /// Until the turns run and the named side has the turn.
    void UntilTurnOf(Player& player) {
        // The active side alone is not enough: it may be set while the turns are still halted for
        // the stones or a barrier.
        RunUntil([&] { return Turns().activePlayer == &player && !Turns().IsHalted(); }, "the side's turn", 10);
        RunFrames(2);
    }
    /// The first pit of the side that has stones, in sowing order.
    static int FullPit(const Player& player) {
        for (int slot = 0; slot < kPitsPerSide; ++slot) {
            if (player.slots[slot]->GetNumberOfBalls() > 0)
                return slot;
        }
        // Callers use the result directly as an index, so they need a side that still has stones
        // in a pit.
        return -1;
    }
    /// The move that the other device makes on its own pit, in its numbering.
    RemoteMoveAction PeerMove(int slot) const {
        // The devices number the sides oppositely. If the remote side is 1 on this board, the peer
        // calls it 0, so the record carries 1 - 1 = 0. The pit's number is the same on both.
        RemoteMoveAction move;
        move.moveIndex = 0;
        move.playerIndex = 1 - TheBoard().IndexOf(Remote());
        move.slotIndex = slot;
        return move;
    }
    /// Until the move that runs now has ended and the next turn has begun.
    void UntilMoveDone() {
        // Taken at the call, so the move must still be running then. If the next turn had already
        // begun, this would wait for the one after it.
        const int turns = Turns().GetNumberOfTurns();
        RunUntil([&] { return Turns().GetNumberOfTurns() > turns; }, "the next turn", 30);
        RunFrames(2);
    }

    std::shared_ptr<DuelRoom> room;
    bool peerAnswers = true;
    // Has to be set before Meet, which passes it to the room's constructor.
    std::function<void(MatchDuelPlayer&)> forgePeer;
    /// The peer's own row first, in its scene order.
    std::vector<SlotPopulateAction::Row> peerDesign = {{{1, 2, 3, 4, 5, 3}, 0}, {{5, 4, 3, 2, 1, 4}, 0}};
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
    // It is still the human's turn, so the move is held in the queue and not played or dropped.
    EXPECT_TRUE(Controller().HasActionsQueued());

    const int humanPit = FullPit(Human());
    Human().slots[humanPit]->Select();
    // Checked with no frame in between: selecting the pit sends the move at once.
    ASSERT_EQ(room->Sent<RemoteMoveAction>().size(), 1U);
    const RemoteMoveAction sent = room->Sent<RemoteMoveAction>().front();
    EXPECT_EQ(sent.playerIndex, HumanIndex());
    EXPECT_EQ(sent.slotIndex, humanPit);
    EXPECT_EQ(sent.moveIndex, 0);

    // The sender's own pit is the opponent's pit of the same number here.
    const int stones = Remote().slots[peerPit]->GetNumberOfBalls();
    RunUntil([&] { return Remote().slots[peerPit]->GetNumberOfBalls() == 0; }, "the peer's move", 30);
    EXPECT_GT(stones, 0);
    // Playing the move takes it out of the queue. The next check shows that it was not sent on:
    // the human's single move is still the only one in the room's list.
    EXPECT_FALSE(Controller().HasActionsQueued());
    EXPECT_EQ(room->Sent<RemoteMoveAction>().size(), 1U) << "a move of the opponent's side was sent back";
}

TEST_F(RemoteDuelGame, AnEmptyQueueAtTheOpponentsTurnIsToldAndASecondActionWaitsForTheNextTurnStart) {
    Meet(false);
    struct Ear final : Engine::Tracked, RemoteController::ActionQueueCompletedListener {
        void OnActionQueueCompleted() override { ++heard; }
        int heard = 0;
    } ear;
    // Added before the opponent's first turn, since the call that is counted comes when that turn
    // begins with an empty queue.
    Controller().AddActionQueueCompletedListener(&ear);
    UntilTurnOf(Remote());
    EXPECT_GE(ear.heard, 1) << "the opponent's turn began with nothing queued, untold";
    room->PeerSends(PeerMove(FullPit(Remote())));
    RunFrames(3);
    // The controller was already waiting when the move came, so it is played on arrival and never
    // stays in the queue.
    EXPECT_FALSE(Controller().HasActionsQueued()) << "the move was not carried out at once";
    // A second move arrives while the first is sown: a proceed alone does not play it.
    room->PeerSends(PeerMove(FullPit(Remote())));
    RunFrames(5);
    EXPECT_TRUE(Controller().HasActionsQueued());
    UntilMoveDone();
    // Either outcome is allowed: the opponent may keep the turn or pass it, depending on where its
    // last stone fell. What matters is that the queued move is played at a turn start of its own
    // side.
    if (Turns().activePlayer == &Remote()) {
        // A free turn: the next turn start plays it.
        RunFrames(5);
        EXPECT_FALSE(Controller().HasActionsQueued());
    } else {
        // The human's turn has begun, and that must neither play the opponent's move nor report
        // the queue as empty.
        EXPECT_TRUE(Controller().HasActionsQueued());
        const int before = ear.heard;
        UntilTurnOf(Human());
        EXPECT_EQ(ear.heard, before) << "the queue was told empty while it held a move";
    }
}

namespace {

/// The place in sowing order of the side's pit at `sceneIndex`.
int SowingIndex(const Player& player, int sceneIndex) {
    // The rows of a design are in scene order, while the slots are in sowing order. The pit itself
    // is the link: it is taken by its scene place and then searched for among the slots.
    const auto& pit = player.GetPlaySlots().at(static_cast<std::size_t>(sceneIndex));
    return static_cast<int>(std::ranges::find(player.slots, pit) - player.slots.begin());
}

/// Whether `board` holds the sender's rows mirrored: the sender's pit (p, s) is the pit (1 - p, s) here.
void ExpectMirrored(const Board& board, const std::vector<SlotPopulateAction::Row>& senderRows) {
    for (int side = 0; side < 2; ++side) {
        for (int scene = 0; scene < kPitsPerSide; ++scene) {
            // The sowing place comes from the side as the sender numbers it, and the count is then
            // read on the opposite side. The sender's row 0 is thus compared with players[1], at
            // the place that the pit has on players[0].
            const int sowing = SowingIndex(*board.players[side], scene);
            EXPECT_EQ(board.players[1 - side]->slots[sowing]->GetNumberOfBalls(), senderRows[side].slots[scene])
                << "side " << side << ", pit " << scene;
        }
    }
}

}  // namespace

TEST_F(RemoteDuelGame, TheSingularDeviceFillsThePitsAndSendsThemAndTheTurnsWaitForBothBarriers) {
    // With both barriers held back, the test can look at the board between the steps, which would
    // otherwise follow each other without a stop.
    peerAnswers = false;
    Meet();
    RunUntil([&] { return std::ranges::count(room->syncs, "Populate") == 1; }, "the populate barrier", 10);
    RunSeconds(1);
    EXPECT_TRUE(Turns().IsHalted());
    // All 14 slots, two sides of six pits and a store, are still empty although this device has
    // waited for a second.
    EXPECT_EQ(std::ranges::count(Counts(TheBoard()), 0), 14) << "the pits were filled before both arrived";
    room->PeerSync("Populate");
    RunSeconds(2);
    const auto sent = room->Sent<SlotPopulateAction>();
    ASSERT_EQ(sent.size(), 1U);
    // This board has its stones, but the other device has not yet reported its own fill at
    // "PopulateComplete".
    EXPECT_TRUE(Turns().IsHalted()) << "the turns ran before the other device had its stones";
    // The receiver swaps the rows; the sender's rows, as the receiver's design gives them back, are this board.
    const auto asReceived = sent.front().ToBoardDesign();
    const Board& board = TheBoard();
    for (int side = 0; side < 2; ++side) {
        for (int scene = 0; scene < kPitsPerSide; ++scene) {
            // ToBoardDesign has swapped the rows, so this board's side 0 is compared with row 1.
            // The place of the pit is looked up on that other side as well.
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
    // The turns go on once both sides report their fill; a turn begun while the stones were still dropping in would
    // sow part of a pit here and the whole of it on the other device.
    RunUntil([&] { return std::ranges::count(room->syncs, "PopulateComplete") == 1; }, "the report of the fill", 10);
    ExpectMirrored(TheBoard(), peerDesign);
    UntilTurnOf(Remote());
    ExpectMirrored(TheBoard(), peerDesign);
    // Only the singular device sends stones. If this one did so too, each would overwrite what the
    // other had filled in.
    EXPECT_TRUE(room->Sent<SlotPopulateAction>().empty());
    EXPECT_EQ(std::ranges::count(room->syncs, "PopulateComplete"), 1);
}

namespace {

/// The first `count` powerups of the catalogue.
PowerupStack::Powerups CataloguePowerups(std::size_t count) {
    // The catalogue is taken from the game mode and not from a running duel, so a draw can be made
    // up before the duel has launched. It must not be empty, as the index below wraps around its
    // size; a short one repeats powerups.
    const auto& catalogue = GameModeManager::Instance()->GetGameMode<Duel>()->board->powerupManager->powerups;
    PowerupStack::Powerups chosen;
    for (std::size_t index = 0; index < count; ++index)
        chosen.push_back(catalogue.at(index % catalogue.size()));
    return chosen;
}

// All kinds of announcement go into one list, so a single comparison checks which came, how often
// and in what order.
struct ForfeitEar final : Engine::Tracked, RemoteForfeitSubControl::Announcer {
    void AnnounceForfeit() override { heard.emplace_back("forfeit"); }
    void AnnounceDisconnect() override { heard.emplace_back("disconnect"); }
    void AnnounceLinkLost() override { heard.emplace_back("link lost"); }
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(RemoteDuelGame, EachDeviceSendsItsDrawAndShowsTheOthersEvenWhenItCameBeforeTheTurnsStartedHere) {
    // Done by hand because Meet returns only after the start, and the peer's draw has to arrive
    // before it.
    Session().FindMatch();
    const auto& self = Plexor::Player()->Self;
    room = std::make_shared<DuelRoom>(self ? self->Id : Plexor::Auth().UID(), true);
    Session().remoteDuel->InitializeGame(room);
    // The other device launched sooner: its draw is here before this device's duel.
    const PowerupStack::Powerups drawn = CataloguePowerups(3);
    room->PeerSends(RemoteDrawPowerupAction::CreateFrom(drawn));
    RunUntil([&] { return counter.starts == 1; }, "the duel's start", 20);
    UntilTurnOf(Human());
    EXPECT_EQ(Remote().powerupStack->GetPowerupTemplates(), drawn);
    EXPECT_FALSE(Remote().powerupStack->drawOnTurns);

    const auto sent = room->Sent<RemoteDrawPowerupAction>();
    ASSERT_FALSE(sent.empty());
    // Several draws may have been sent by now; the last one has to agree with what the human's
    // stack holds.
    EXPECT_EQ(sent.back().GetPowerups(), Human().powerupStack->GetPowerupTemplates());

    // A powerup used up stays used up through the next turns.
    Remote().powerupStack->SetPowerup(nullptr, 1, true);
    Human().slots[FullPit(Human())]->Select();
    UntilMoveDone();
    EXPECT_EQ(Remote().powerupStack->GetPowerupTemplates(), (PowerupStack::Powerups{drawn[0], nullptr, drawn[2]}));

    // A draw during the game shows at once.
    const PowerupStack::Powerups next = {drawn[2], drawn[0]};
    // Two powerups after three: the new draw replaces the whole stack, so nothing of the old third
    // place may remain.
    room->PeerSends(RemoteDrawPowerupAction::CreateFrom(next));
    RunFrames(3);
    EXPECT_EQ(Remote().powerupStack->GetPowerupTemplates(), next);
}

TEST_F(RemoteDuelGame, AForfeitOfTheOpponentIsAnnouncedAndWinsTheGameASecondLaterOnce) {
    ForfeitEar ear;
    Sub<RemoteForfeitSubControl>().AddAnnouncer(&ear);
    Meet();
    UntilTurnOf(Human());
    room->PeerSends(RemoteForfeitAction());
    RunFrames(3);
    room->PeerLeaves();
    // The leave has been signalled but no frame has run since, so only the forfeit has been heard.
    // The disconnect joins the list by the time the game ends.
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"forfeit"}));
    RunSeconds(0.8f);
    EXPECT_EQ(counter.ends, 0) << "the win came before its second";
    RunUntil([&] { return counter.ends == 1; }, "the end of the game", 3);
    RunFrames(3);
    EXPECT_TRUE(counter.last.IsWinner(Human().controller->profile));
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"forfeit", "disconnect"}));
    // The peer has both forfeited and left, and either one wins the game. The extra seconds give a
    // second win time to show.
    RunSeconds(3);
    EXPECT_EQ(counter.ends, 1);
}

TEST_F(RemoteDuelGame, AnOpponentWhoLeftBeforeTheGameStartedLosesItASecondAfterTheStart) {
    ForfeitEar ear;
    Sub<RemoteForfeitSubControl>().AddAnnouncer(&ear);
    // Done step by step because the peer has to leave after the game knows of it and before the
    // duel starts, which Meet would run past.
    Session().FindMatch();
    const auto& self = Plexor::Player()->Self;
    room = std::make_shared<DuelRoom>(self ? self->Id : Plexor::Auth().UID(), true);
    Session().remoteDuel->InitializeGame(room);
    RunUntil([&] { return Session().remoteDuel->IsOpponentPresent(); }, "the opponent", 5);
    room->PeerLeaves();
    RunUntil([&] { return counter.starts == 1; }, "the duel's start", 20);
    // The second counts from the start, not from the leave. The bound of 0.9 below leaves room for
    // the start being noticed only at the end of a frame.
    const double started = Engine::Time::Now();
    RunUntil([&] { return counter.ends == 1; }, "the end of the game", 5);
    EXPECT_GE(Engine::Time::Now() - started, 0.9) << "the win came before its second";
    EXPECT_TRUE(counter.last.IsWinner(Human().controller->profile));
    EXPECT_FALSE(ear.heard.empty());
}

TEST_F(RemoteDuelGame, QuittingTellsTheOpponentOfTheForfeit) {
    Meet();
    UntilTurnOf(Human());
    Control().CurrentDuel()->QuitGame();
    RunUntil([&] { return counter.ends == 1; }, "the end of the game", 5);
    EXPECT_EQ(room->Sent<RemoteForfeitAction>().size(), 1U);
}

TEST_F(RemoteDuelGame, TheSecondToAskAcceptsAndTheRematchStartsOnceBothAskedWithTheOtherMovingFirst) {
    struct Ear final : Engine::Tracked, RemoteRematchRequestSubControl::RematchRequestListener {
        void OnRematchRequest() override { heard.emplace_back("request"); }
        void OnRematchRequestGranted() override { heard.emplace_back("granted"); }
        void OnRematchRequestDenied() override { heard.emplace_back("denied"); }
        std::vector<std::string> heard;
    } ear;
    auto& rematch = Sub<RemoteRematchRequestSubControl>();
    // The sub control belongs to the session and not to one duel, so a listener added before the
    // first duel also hears what follows it.
    rematch.AddRematchRequestListener(&ear);
    Meet();
    UntilTurnOf(Human());
    Control().CurrentDuel()->QuitGame();
    RunUntil([&] { return counter.ends == 1; }, "the end of the game", 5);
    RunSeconds(3);

    // The opponent asks first; this side accepts, and the barrier then starts the next game.
    room->peerAnswers = false;
    room->PeerSends(RemoteRematchRequestAction());
    RunFrames(3);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"request"}));
    // The opponent's request is already here, so the same call that would ask now accepts: the
    // listener hears "granted" and no request goes out.
    rematch.RequestRematch();
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"request", "granted"}));
    EXPECT_TRUE(room->Sent<RemoteRematchRequestAction>().empty()) << "an acceptance was sent as a request";
    Play("events eventsdk rematchAccepted 1 opponent Human\nevents eventsdk rematchRequested 0");
    RunSeconds(2);
    EXPECT_EQ(counter.starts, 1) << "the rematch began before the other device was there";
    // This serves the barriers of the next duel. The "Rematch" barrier already waits, so it still
    // needs the peer's arrival on the next line.
    room->peerAnswers = true;
    room->PeerSync("Rematch");
    RunUntil([&] { return counter.starts == 2; }, "the rematch", 10);
    // This device was singular in the first duel, so the peer is now, and it has to send the
    // stones for the second "Populate".
    EXPECT_FALSE(Session().remoteDuel->IsSingular()) << "the same side moves first again";
    PeerPopulates(peerDesign, 2);
    UntilTurnOf(Remote());
}

TEST_F(RemoteDuelGame, NoRematchStartsOnceTheOpponentWhoAskedForItHasLeftAndTheResultsStay) {
    // The opponent, who moves first, forfeits, asks for a rematch and leaves. The barrier that it reached before
    // leaving would complete with this side's arrival alone.
    Meet(false);
    UntilTurnOf(Remote());
    room->peerAnswers = false;
    room->PeerSends(RemoteForfeitAction());
    RunUntil([&] { return counter.ends == 1; }, "the end of the game", 5);
    RunSeconds(3);
    // The peer arrives first, so the room keeps the arrival. A Sync of "Rematch" by this device
    // would then complete at once, with nobody left in the room.
    room->PeerSync("Rematch");
    room->PeerSends(RemoteRematchRequestAction());
    RunFrames(3);
    ASSERT_TRUE(Sub<RemoteRematchRequestSubControl>().IsAwaitingRematch());
    const auto button = Engine::FindInScene<RematchButtonDisplay>();
    ASSERT_TRUE(button) << "no rematch button shows";
    // The leave is heard before the screen has been told of it, and the tap comes in between; or the barrier is
    // reached in code once the screen knows.
    room->PeerLeaves();
    // No frame runs between the leave and this tap, so the button is still there for the player to
    // press.
    button->OnTapRematch();
    RunSeconds(3);
    // These calls go past the button, so the refusal has to lie in the control itself and not only
    // in what the screen shows.
    Sub<RemoteRematchRequestSubControl>().RequestRematch();
    Sub<RemoteRematchRequestSubControl>().Rematch();
    RunSeconds(3);
    EXPECT_EQ(counter.starts, 1) << "a rematch started with the opponent gone";
    // Counting the starts alone would not show this: the barrier must not even be reached, since
    // the kept arrival of the peer would complete it.
    EXPECT_EQ(std::ranges::count(room->syncs, "Rematch"), 0) << "a barrier was reached with nobody to meet";
    EXPECT_FALSE(NodeAt("OnlineResults/Victory/RematchChoice/Rematch").IsActiveInScene());
    EXPECT_TRUE(NodeAt("OnlineResults/Victory/RematchChoice/Gone").IsActiveInScene());
    // The way back and a new search are open.
    At<MultiplayerGameOverDisplay>("OnlineResults").OnTapLeave();
    RunSeconds(2);
    Session().FindMatch();
    EXPECT_TRUE(Session().matchmakingManager->IsFindingMatch());
    Session().CancelFind();
}

TEST_F(RemoteDuelGame, ATimedOutTurnPassesOnlyOnceBothDevicesRanOutAndABarrierOfAnEarlierTurnPassesNothing) {
    Meet();
    UntilTurnOf(Human());
    room->peerAnswers = false;
    auto& turnControl = Sub<RemoteTurnControl>();
    // The id belongs to the turn and changes with it, so it has to be read before the turn passes.
    const std::string firstBarrier = turnControl.TurnSyncId();
    EXPECT_TRUE(firstBarrier.starts_with("TimeTurn#")) << firstBarrier;
    RunUntil([&] { return std::ranges::count(room->syncs, firstBarrier) == 1; }, "the human's time-out", 25);
    RunSeconds(3);
    // This device has run out and waits at the barrier. The turn stays with the human until the
    // peer arrives there too.
    EXPECT_EQ(Turns().activePlayer, &Human()) << "the turn passed while the other device still counted";
    // Meanwhile the human may start nothing that the other device would miss.
    Human().slots[FullPit(Human())]->Select();
    RunFrames(3);
    // Selecting a pit after the time-out sends nothing. The other device may be about to pass the
    // turn, and a move made here would then be missing there.
    EXPECT_TRUE(room->Sent<RemoteMoveAction>().empty());
    room->PeerSync(firstBarrier);
    UntilTurnOf(Remote());

    // The opponent moved just before its time ran out here: the move plays, and the late barrier passes nothing.
    const std::string secondBarrier = turnControl.TurnSyncId();
    RunUntil([&] { return std::ranges::count(room->syncs, secondBarrier) == 1; }, "the opponent's time-out", 25);
    // The opponent's time is up on this device, but the barrier has not completed, so the move is
    // still accepted and played.
    room->PeerSends(PeerMove(FullPit(Remote())));
    UntilMoveDone();
    // The first pit holds at most five stones: the move ends in a pit, and the turn is the human's.
    ASSERT_EQ(Turns().activePlayer, &Human());
    EXPECT_FALSE(room->WarningIds.contains(secondBarrier)) << "the given-up barrier would still warn";
    EXPECT_FALSE(room->ExpiryIds.contains(secondBarrier));
    // The room still lists this device as waiting there, so this does complete the old barrier.
    // The game has to ignore it, because the turn it belonged to is over.
    room->PeerSync(secondBarrier);
    RunSeconds(1);
    EXPECT_EQ(Turns().activePlayer, &Human()) << "a barrier of an earlier turn passed this one";
    EXPECT_NE(turnControl.TurnSyncId(), secondBarrier);
}

TEST_F(RemoteDuelGame, TheOpponentsRankIsHeldAndToldAndANewSessionForgetsIt) {
    struct Ear final : Engine::Tracked, RemoteGameOverResultControl::OpponentGameOverResultReceivedListener {
        void OnOpponentGameOverResultReceived(int rank) override { heard.push_back(rank); }
        std::vector<int> heard;
    } ear;
    auto& result = Sub<RemoteGameOverResultControl>();
    // The listener and the held rank are separate ways to the same value: one for a screen that is
    // already open, the other for whoever asks later.
    result.AddOpponentGameOverResultReceivedListener(&ear);
    Meet();
    UntilTurnOf(Human());
    RemoteGameOverRankAction rank;
    rank.rank = 4;
    room->PeerSends(rank);
    RunFrames(3);
    EXPECT_EQ(result.receivedRank, 4);
    EXPECT_EQ(ear.heard, (std::vector<int>{4}));
    Session().LeaveMatch();
    RunSeconds(3);
    // It is the new search that clears the rank. Leaving the match is not what the check rests on.
    Session().FindMatch();
    EXPECT_FALSE(result.receivedRank.has_value()) << "a rank of the last duel is held for the next";
    Session().CancelFind();
}

namespace {

/// Something that the other device has no business sending. `send` runs at the opponent's first turn; `design`, when
/// given, is sent in place of the opening stones.
struct Forgery {
    // Also the last part of the test's name, so it may hold only letters and digits and has to
    // differ from the others.
    std::string name;
    // Has to hold a function for an entry without a design. With a design it is not run, because
    // the forged stones are the whole attempt.
    std::function<void(DuelRoom& room, const Board& board, Player& remote)> send;
    std::vector<SlotPopulateAction::Row> design;
};

// GoogleTest finds this by the argument's type and prints the name in its messages in place of the
// object's raw bytes.
void PrintTo(const Forgery& forgery, std::ostream* out) {
    *out << forgery.name;
}

/// The other device's own pit in its numbering.
RemoteMoveAction MoveOn(const Board& board, Player& remote, std::int64_t slot, std::int64_t moveIndex = 0) {
    RemoteMoveAction move;
    move.moveIndex = moveIndex;
    move.playerIndex = 1 - board.IndexOf(remote);
    // Taken over without a check and as a 64-bit number, so that values no board has, such as -1
    // or 1 << 40, reach the receiver as they are.
    move.slotIndex = slot;
    return move;
}

// Nothing is checked or mirrored here: the caller gives the player's index in the sender's
// numbering.
RemotePowerupAction PowerupOn(const std::string& id, std::int64_t playerIndex, std::int64_t slot) {
    RemotePowerupAction powerup;
    powerup.powerupId = id;
    powerup.playerIndex = playerIndex;
    powerup.slotIndex = slot;
    return powerup;
}

// Runs when the tests are registered, before any of them has a room or a board. The entries
// therefore hold functions that look up the board only when they are called.
std::vector<Forgery> Forgeries() {
    using Rows = std::vector<SlotPopulateAction::Row>;
    const auto move = [](std::int64_t slot, std::int64_t moveIndex = 0) {
        // Captured by value, because the outer function's parameters are gone by the time the test
        // calls this.
        return [=](DuelRoom& room, const Board& board, Player& remote) {
            room.PeerSends(MoveOn(board, remote, slot, moveIndex));
        };
    };
    const auto rank = [](std::int64_t value) {
        return [=](DuelRoom& room, const Board&, Player&) {
            RemoteGameOverRankAction action;
            action.rank = value;
            room.PeerSends(action);
        };
    };
    const auto nothing = [](DuelRoom&, const Board&, Player&) {};
    // The same stones as the honest opening in the test below. Sent a second time, they are
    // refused for coming again and not for their content.
    const Rows fair = {{{0, 2, 3, 4, 5, 3}, 0}, {{0, 4, 3, 2, 1, 4}, 0}};
    return {
        {"MoveOnTheReceiversOwnSide",
         [](DuelRoom& room, const Board& board, Player& remote) {
             RemoteMoveAction forged = MoveOn(board, remote, 2);
             // The index is deliberately not mirrored. If the remote side is 1 here, an honest
             // record says 0; this one says 1, which the receiver turns into 0, its own side.
             forged.playerIndex = board.IndexOf(remote);
             room.PeerSends(forged);
         },
         {}},
        {"MoveOnAStore", move(kPitsPerSide), {}},
        {"MoveOnANegativePit", move(-1), {}},
        {"MoveOnAFarPit", move(std::int64_t{1} << 40), {}},
        {"MoveThatTheBoardLacks", move(2, 7), {}},
        {"NegativeMove", move(2, -1), {}},
        {"MoveOnAnEmptyPit",
         [](DuelRoom& room, const Board& board, Player& remote) {
             // The opening gives each side one pit without stones, so the loop finds one. It
             // returns after the first, as the test expects a single rejection.
             for (int slot = 0; slot < kPitsPerSide; ++slot) {
                 if (remote.slots[slot]->GetNumberOfBalls() == 0) {
                     room.PeerSends(MoveOn(board, remote, slot));
                     return;
                 }
             }
             FAIL() << "the opponent has no empty pit";
         },
         {}},
        {"PowerupOfNoCatalogue",
         [](DuelRoom& room, const Board& board, Player& remote) {
             // The side and the pit are valid, so only the unknown id can be the reason for the
             // rejection.
             room.PeerSends(PowerupOn("banana", 1 - board.IndexOf(remote), 1));
         },
         {}},
        {"PowerupThatTheSideDoesNotHold",
         [](DuelRoom& room, const Board& board, Player& remote) {
             // The id is a real one from the catalogue, but the peer has sent no draw in this
             // test, so its side does not hold the powerup.
             const std::string id = SceneObjectEncoder::GetId(board.powerupManager->powerups.at(0));
             room.PeerSends(PowerupOn(id, 1 - board.IndexOf(remote), 1));
         },
         {}},
        {"PowerupOnAPitOffTheBoard",
         [](DuelRoom& room, const Board& board, Player&) {
             room.PeerSends(PowerupOn(SceneObjectEncoder::GetId(board.powerupManager->powerups.at(0)), 5, 99));
         },
         {}},
        {"DrawOfFourPowerups",
         [](DuelRoom& room, const Board& board, Player&) {
             const auto& catalogue = board.powerupManager->powerups;
             // One more than the three that the test of the draws shows being accepted.
             room.PeerSends(
                 RemoteDrawPowerupAction::CreateFrom({catalogue[0], catalogue[0], catalogue[0], catalogue[0]}));
         },
         {}},
        {"RankAbovePerfect", rank(6), {}},
        {"NegativeRank", rank(-1), {}},
        {"OpeningStonesAgain",
         [fair](DuelRoom& room, const Board&, Player&) { room.PeerSends(SlotPopulateAction::CreateFrom(fair)); },
         {}},
        {"BillionStones", nothing, {{{1000000000, 4, 4, 4, 4, 4}, 0}, {{4, 4, 4, 4, 4, 4}, 0}}},
        {"FivePits", nothing, {{{4, 4, 4, 4, 4}, 0}, {{4, 4, 4, 4, 4, 4}, 0}}},
        {"NegativeCount", nothing, {{{4, -3, 4, 4, 4, 4}, 0}, {{4, 4, 4, 4, 4, 4}, 0}}},
        {"StoreBeyondAnyFill", nothing, {{{4, 4, 4, 4, 4, 4}, 0}, {{4, 4, 4, 4, 4, 4}, 500}}},
    };
}

class ForgedInput : public RemoteDuelGame, public testing::WithParamInterface<Forgery> {};

}  // namespace

TEST_P(ForgedInput, ChangesNothingAndEndsTheDuelAsADisconnectOfThePeer) {
    const Forgery& forgery = GetParam();
    const bool atTheOpening = !forgery.design.empty();
    if (atTheOpening) {
        // Set before Meet, which sends these rows as the peer's stones during the opening.
        peerDesign = forgery.design;
    } else {
        // One pit of each side is left empty, for the forged move on an empty pit. The other pits
        // leave FullPit something to find.
        peerDesign = {{{0, 2, 3, 4, 5, 3}, 0}, {{0, 4, 3, 2, 1, 4}, 0}};
    }
    int errors = 0;
    // Counts the log's errors that begin with this text for as long as the subscription lives,
    // which is to the end of the test.
    const Engine::Log::Subscription tap([&](Engine::Log::Level level, std::string_view line) {
        if (level == Engine::Log::Level::Error && line.starts_with("Rejected the opponent's action"))
            ++errors;
    });
    ForfeitEar ear;
    Sub<RemoteForfeitSubControl>().AddAnnouncer(&ear);
    // The peer is the singular side here: it sends the stones and has the first turn, so a forged
    // move does not fail merely for coming out of turn.
    Meet(false);
    if (!atTheOpening) {
        UntilTurnOf(Remote());
        const std::vector<int> before = Counts(TheBoard());
        forgery.send(*room, TheBoard(), Remote());
        RunFrames(3);
        EXPECT_EQ(Counts(TheBoard()), before) << "the board changed";
        // What comes after the rejection is no longer heard.
        room->PeerSends(PeerMove(FullPit(Remote())));
        RunFrames(3);
        EXPECT_EQ(Counts(TheBoard()), before) << "a move after the rejection was played";
    } else {
        RunSeconds(0.5f);
        // The whole design is refused: not even the row that was in order has been filled in.
        EXPECT_EQ(std::ranges::count(Counts(TheBoard()), 0), 14) << "the pits were filled";
    }
    // Exactly one, so in the cases during play the move sent after the rejection was not examined
    // and rejected a second time.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(room->leaves, 1) << "the session was not left";
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"disconnect"}));
    RunUntil([&] { return counter.ends == 1; }, "the end of the game", 5);
    EXPECT_TRUE(counter.last.IsWinner(Human().controller->profile));
}

INSTANTIATE_TEST_SUITE_P(RemoteDuel, ForgedInput, testing::ValuesIn(Forgeries()),
                         [](const testing::TestParamInfo<Forgery>& info) { return info.param.name; });

namespace {

/// Where this device's own link drops, and whether the session says so or only the barrier's expiry shows it.
struct LinkDrop {
    std::string name;
    // The versus screen is before the duel starts, the opening is at the "Populate" barrier, and
    // the timed turn is at the barrier reached when the human's time runs out.
    enum class When { OnTheVersusScreen, AtTheOpening, AtATimedTurn } when;
    bool unheard = false;
    friend void PrintTo(const LinkDrop& drop, std::ostream* out) { *out << drop.name; }
};

class LostLink : public RemoteDuelGame, public testing::WithParamInterface<LinkDrop> {};

}  // namespace

TEST_P(LostLink, EndsTheDuelAsNoContestThatChangesNoRankAndLeadsHome) {
    const LinkDrop& drop = GetParam();
    ForfeitEar ear;
    Sub<RemoteForfeitSubControl>().AddAnnouncer(&ear);
    // Built without Meet, because the link has to drop before the duel starts and Meet would wait
    // for that start.
    if (drop.when == LinkDrop::When::OnTheVersusScreen) {
        Session().FindMatch();
        const auto& self = Plexor::Player()->Self;
        room = std::make_shared<DuelRoom>(self ? self->Id : Plexor::Auth().UID(), true);
        Session().remoteDuel->InitializeGame(room);
        RunUntil([&] { return Session().remoteDuel->IsOpponentPresent(); }, "the opponent", 5);
        room->LinkDrops(drop.unheard);
        // The duel still starts with the link gone, and only then ends. The end of the game below
        // is thus reached in the same way in all cases.
        RunUntil([&] { return counter.starts == 1; }, "the duel's start", 20);
    } else {
        // The other device never comes to a barrier again.
        const bool atTheOpening = drop.when == LinkDrop::When::AtTheOpening;
        peerAnswers = !atTheOpening;
        // At the opening this device is not the singular one and no stones are sent, so it stays
        // at the first barrier. For the timed turn it is singular, which gives the human the first
        // turn.
        Meet(!atTheOpening);
        if (atTheOpening) {
            RunUntil([&] { return std::ranges::count(room->syncs, "Populate") == 1; }, "the opening barrier", 10);
        } else {
            UntilTurnOf(Human());
            // Only now, since the barriers of the opening had to complete for a turn to begin.
            room->peerAnswers = false;
            const std::string barrier = Sub<RemoteTurnControl>().TurnSyncId();
            RunUntil([&] { return std::ranges::count(room->syncs, barrier) == 1; }, "the human's time-out", 25);
        }
        room->LinkDrops(drop.unheard);
    }
    const double dropped = Engine::Time::Now();
    // Long enough for the cases in which nobody reports the drop and only the barrier's expiry
    // ends the duel. A reported drop has the tighter limit below.
    RunUntil([&] { return counter.ends == 1; }, "the end of the game", 15);
    if (!drop.unheard) {
        EXPECT_LT(Engine::Time::Now() - dropped, 5) << "the duel waited for the barrier's expiry";
    }
    EXPECT_TRUE(counter.last.isNoContest) << "a link lost to the server counted as a result";
    // No contest means neither a win nor a loss, so both are checked for the human's profile.
    EXPECT_FALSE(counter.last.IsWinner(Human().controller->profile));
    EXPECT_FALSE(counter.last.IsLoser(Human().controller->profile));
    EXPECT_FALSE(ear.heard.empty());
    // This also holds for an empty list, so the check before it is what proves that anything was
    // announced.
    EXPECT_TRUE(std::ranges::all_of(ear.heard, [](const std::string& heard) { return heard == "link lost"; }));
    EXPECT_EQ(room->leaves, 1) << "the session that lost its link was not left once";
    EXPECT_FALSE(Session().remoteDuel->IsOpponentPresent());
    // The result offers no rematch that nobody can answer, and leaving leads back to the online menu.
    Play(
        "until Leave\nwait 10\nuntil-reachable Leave\nexpect-not Rematch\nexpect \"You lost the connection\"\n"
        "expect \"No contest: the connection to the server was lost\"\n"
        "tap Leave\nuntil OnlineMenu/Panel/Match");
}

INSTANTIATE_TEST_SUITE_P(RemoteDuel, LostLink,
                         testing::Values(LinkDrop{"OnTheVersusScreen", LinkDrop::When::OnTheVersusScreen},
                                         LinkDrop{"AtTheOpening", LinkDrop::When::AtTheOpening},
                                         LinkDrop{"AtATimedTurn", LinkDrop::When::AtATimedTurn},
                                         LinkDrop{"UnheardAtTheOpening", LinkDrop::When::AtTheOpening, true},
                                         LinkDrop{"UnheardAtATimedTurn", LinkDrop::When::AtATimedTurn, true}),
                         [](const testing::TestParamInfo<LinkDrop>& info) { return info.param.name; });

TEST_F(RemoteDuelGame, TheOpponentsRecordIsCutToWhatALabelMayShow) {
    // Each value breaks a different limit: markup and length in the name, negative ranks, lists
    // that are too long and too many traits. It is set before Meet so that it goes into the room's
    // record.
    forgePeer = [](MatchDuelPlayer& peer) {
        peer.username = "<color=#FF0000>Mallory</color>" + std::string(60, 'x');
        peer.rank = -40;
        peer.maxRank = -1;
        peer.lookWares.assign(150, "1");
        peer.balls.assign(101, "2");
        // The keys run from "t100" to "t139", so all 40 are different and none replaces another in
        // the map.
        for (int trait = 0; trait < 40; ++trait)
            peer.traits["t" + std::to_string(100 + trait)] = "FFFFFFFF";
    };
    Meet();
    const MatchDuelPlayer& opponent = *Session().remoteDuel->Opponent;
    EXPECT_EQ(opponent.username.find_first_of("<>"), std::string::npos) << opponent.username;
    // The angle brackets go first and the length is cut after that: "color=#FF0000Mallory/color"
    // has 26 characters, and six of the 60 x's fill it up to 32.
    EXPECT_EQ(opponent.username.size(), 32U) << opponent.username;
    EXPECT_TRUE(opponent.username.starts_with("color=#FF0000Mallory/color")) << opponent.username;
    EXPECT_EQ(opponent.rank, 0);
    EXPECT_EQ(opponent.maxRank, 0);
    EXPECT_EQ(opponent.lookWares.size(), DuelPlayer::kMaxListed);
    EXPECT_EQ(opponent.balls.size(), DuelPlayer::kMaxListed);
    EXPECT_EQ(opponent.traits.size(), DuelPlayer::kMaxTraits);
    // The duel goes on to its first turn: such a record is cut to size and not refused as a forged
    // action would be.
    UntilTurnOf(Human());
}

TEST_F(RemoteDuelGame, ARoomInWhichTheOpponentIsNotOneOtherPlayerIsLeftWithoutADuel) {
    const auto& self = Plexor::Player()->Self;
    const std::string localId = self ? self->Id : Plexor::Auth().UID();
    // The other record claims this device's realtime id: only the room's ids tell the two apart.
    room = std::make_shared<DuelRoom>(localId, true, [](MatchDuelPlayer& peer) { peer.peerId = Plexor::Auth().UID(); });
    Session().FindMatch();
    Session().remoteDuel->InitializeGame(room);
    RunUntil([&] { return counter.starts == 1; }, "the duel's start", 20);
    // Both records carry the same peerId here, so a comparison by it would take the opponent for
    // this device.
    EXPECT_FALSE(Session().remoteDuel->IsLocal(*Session().remoteDuel->Opponent));
    EXPECT_EQ(Session().remoteDuel->Opponent->username, "Peer");
    // The first duel has to be over before the second room is handed in; its one start stays in
    // the counter.
    Session().LeaveMatch();
    RunSeconds(3);

    // A room of three.
    room = std::make_shared<DuelRoom>(localId, true);
    room->AddStranger();
    Session().FindMatch();
    Session().remoteDuel->InitializeGame(room);
    // Time enough for a start to show if there were one. The count below is still the 1 from the
    // first room.
    RunSeconds(10);
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(room->leaves, 1);
    // Leaving the room also ends the search, so the game does not go on waiting for a match that
    // was refused.
    EXPECT_FALSE(Session().matchmakingManager->IsFindingMatch());
}
