// ulvaro-node-load: players who keep logging in and writing through the nodes' balancer while the nodes are stopped,
// killed and started again, each from a loopback address of its own; at the end every write that was acknowledged is
// read back. A request that got no answer (its connection refused or cut) or a 503 is tried again, as a game would;
// any other refusal counts against the run, and so does an acknowledged write that is not read back. Exits 1 if any
// did.
//
// Each player's work is a list of parts, each with its step and its check at the end: the logins, the player's data,
// the realtime database's values, and for some players online duels. Duelists meet through matchmaking on whichever
// nodes HAProxy sends them to and play whole duels by the rules; at the end each reads its rank, wins and losses back
// from the server, which must be what the duels that ended paid, each once, with those that a node's stop or end cut
// costing nothing.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "RoomClient.h"
#include "TestServer.h"
#include "engine/storage/JsonValue.h"
#include "rules/DuelStakes.h"
#include "rules/MindSow.h"
#include "rules/OnlineCatalogue.h"
#include "server/realtime/DuelReferee.h"
#include "wire/Database.h"
#include "wire/Duel.h"
#include "wire/Realtime.h"

using Engine::JsonValue;
using Clock = std::chrono::steady_clock;

namespace {

/// What the run counts, over all the players.
struct Tally {
    std::atomic<std::int64_t> asked = 0;
    std::atomic<std::int64_t> acknowledged = 0;
    /// Requests tried again: those over HTTP, and those over the realtime database's link.
    std::atomic<std::int64_t> retried = 0;
    std::atomic<std::int64_t> linkRetried = 0;
    std::atomic<std::int64_t> refused = 0;
    std::atomic<std::int64_t> lost = 0;
    /// Realtime writes that the node answered as not kept just then, and were tried again.
    std::atomic<std::int64_t> unavailable = 0;
    /// Games of duels begun; ended by the rules and paid; cut while they ran, so that they cost nothing; cut where
    /// they may have ended just before, or between their end and the word that the server had kept it, so that either
    /// may be so. Searches that a node refused as it
    /// stopped, links to the rooms opened again, and games where no word came for long.
    std::atomic<std::int64_t> duels = 0;
    std::atomic<std::int64_t> paid = 0;
    std::atomic<std::int64_t> cut = 0;
    std::atomic<std::int64_t> unsure = 0;
    std::atomic<std::int64_t> searchesRefused = 0;
    std::atomic<std::int64_t> reconnects = 0;
    std::atomic<std::int64_t> stalled = 0;
    std::mutex mutex;
    std::vector<std::string> faults;

    void Fault(const std::string& what) {
        const std::scoped_lock lock(mutex);
        if (faults.size() < 20)
            faults.push_back(what);
    }
};

constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr auto kPause = std::chrono::milliseconds(20);

/// One player's requests through the balancer, tried again while no answer comes or the answer is a 503.
class Player {
public:
    Player(unsigned short port, std::string source, Tally& tally)
        : port(port), source(std::move(source)), device(NewDeviceId()), tally(tally) {}

    /// Asks until an answer other than "try again" comes, and gives it.
    TestServer::Answer Ask(const std::string& path, const std::string& body, bool withToken = true,
                           const std::string& method = "POST") {
        ++tally.asked;
        const auto until = Clock::now() + kGiveUp;
        while (true) {
            try {
                TestServer::Answer answer = SendTo(port, source, method, path, body, withToken ? token : std::string());
                if (answer.status != 503)
                    return answer;
            } catch (const std::exception&) {
            }
            if (Clock::now() > until)
                throw std::runtime_error("No answer within 30 s to " + path);
            ++tally.retried;
            std::this_thread::sleep_for(kPause);
        }
    }

    /// Logs in; the same device is the same player each time.
    void LogIn() {
        const TestServer::Answer answer =
            Ask("/backend/v1/login", JsonValue::MakeObject({{"deviceId", device}}).Dump(), false);
        if (answer.status != 200)
            return Refused("login", answer);
        const std::string id = answer.body.Find("playerId")->AsText();
        if (!player.empty() && id != player) {
            ++tally.lost;
            tally.Fault("A login of the same device gave another player: " + id + " for " + player);
        }
        player = id;
        token = answer.body.Find("token")->AsText();
        ++tally.acknowledged;
    }

    void Refused(const std::string& what, const TestServer::Answer& answer) {
        ++tally.refused;
        tally.Fault(what + " refused: " + std::to_string(answer.status) + " " + answer.text.substr(0, 200));
    }

    const unsigned short port;
    const std::string source;
    const std::string device;
    Tally& tally;
    std::string player;
    std::string token;
};

/// A part of a player's work: a step now and then, and the check at the end of what its steps had acknowledged.
class Part {
public:
    virtual ~Part() = default;
    virtual void Step(Player& player, std::int64_t step) = 0;
    virtual void Check(Player& player) = 0;
};

/// Logs the player in again now and then: the token changes, the player does not.
class Logins : public Part {
public:
    void Step(Player& player, std::int64_t step) override {
        if (step % 10 == 9)
            player.LogIn();
    }
    void Check(Player&) override {}
};

constexpr int kKeys = 8;

/// Writes rising numbers to a few keys of the player's data, each once the last was acknowledged.
class UserData : public Part {
public:
    void Step(Player& player, std::int64_t step) override {
        const int key = static_cast<int>(step % kKeys);
        const std::string body =
            JsonValue::MakeObject(
                {{"data", JsonValue::MakeObject({{Key(key), std::to_string(step)}})}, {"permission", "Public"}})
                .Dump();
        const TestServer::Answer answer = player.Ask("/backend/v1/user-data/update", body);
        if (answer.status != 200)
            return player.Refused("user-data write", answer);
        acknowledged[static_cast<std::size_t>(key)] = step;
        ++player.tally.acknowledged;
    }

    void Check(Player& player) override {
        JsonValue keys = JsonValue::MakeArray({});
        for (int key = 0; key < kKeys; ++key)
            keys.Push(Key(key));
        const TestServer::Answer read =
            player.Ask("/backend/v1/user-data/get",
                       JsonValue::MakeObject({{"playerId", player.player}, {"keys", std::move(keys)}}).Dump());
        if (read.status != 200)
            return player.Refused("user-data read", read);
        const JsonValue* data = read.body.Find("data");
        for (int key = 0; key < kKeys; ++key) {
            const std::int64_t wrote = acknowledged[static_cast<std::size_t>(key)];
            if (wrote < 0)
                continue;
            const JsonValue* entry = data ? data->Find(Key(key)) : nullptr;
            const JsonValue* value = entry && entry->IsObject() ? entry->Find("value") : entry;
            const std::string found = value && value->IsText() ? value->AsText() : "(none)";
            if (found != std::to_string(wrote)) {
                ++player.tally.lost;
                player.tally.Fault("Player " + player.player + "'s " + Key(key) + " reads " + found + ", not " +
                                   std::to_string(wrote));
            }
        }
    }

private:
    static std::string Key(int key) { return "load" + std::to_string(key); }
    std::array<std::int64_t, kKeys> acknowledged = [] {
        std::array<std::int64_t, kKeys> none{};
        none.fill(-1);
        return none;
    }();
};

/// Sets rising numbers under the player's own path of the realtime database, over a link through the balancer that is
/// opened again whenever it breaks.
class RealtimeValues : public Part {
public:
    void Step(Player& player, std::int64_t step) override {
        const int key = static_cast<int>(step % kKeys);
        const auto until = Clock::now() + kGiveUp;
        while (true) {
            const std::optional<JsonValue> answer = Call(player, key, step);
            if (answer && CodeOf(*answer) == Wire::Database::Code::kUnavailable) {
                // Not kept just then, as a store that cannot be reached answers: the game tries it again.
                ++player.tally.unavailable;
            } else if (answer) {
                if (CodeOf(*answer) != 0) {
                    ++player.tally.refused;
                    player.tally.Fault("realtime write refused: " + answer->Dump());
                    return;
                }
                acknowledged[static_cast<std::size_t>(key)] = step;
                ++player.tally.acknowledged;
                return;
            }
            if (Clock::now() > until)
                throw std::runtime_error("No realtime answer within 30 s");
            ++player.tally.linkRetried;
            std::this_thread::sleep_for(kPause);
        }
    }

    void Check(Player& player) override {
        for (int key = 0; key < kKeys; ++key) {
            const std::int64_t wrote = acknowledged[static_cast<std::size_t>(key)];
            if (wrote < 0)
                continue;
            std::optional<JsonValue> answer;
            for (int tries = 0; tries < 100 && !answer; ++tries)
                answer = Call(player, key, std::nullopt);
            const JsonValue* value = answer ? answer->Find("value") : nullptr;
            if (!value || value->Dump() != std::to_string(wrote)) {
                ++player.tally.lost;
                player.tally.Fault("Realtime " + Path(key) + " reads " + (value ? value->Dump() : "(none)") + ", not " +
                                   std::to_string(wrote));
            }
        }
    }

private:
    std::string Path(int key) const { return "players/" + uid + "/load/n" + std::to_string(key); }

    /// The answer to a write of `value` at the key's path, or to a read of it without one; none where the link broke
    /// first, and the next call opens a new one.
    std::optional<JsonValue> Call(Player& player, int key, std::optional<std::int64_t> value) {
        ++player.tally.asked;
        try {
            if (!link) {
                link.emplace(player.port, player.token, std::string(Wire::Database::kPath));
                link->Send(
                    JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", player.device}, {"id", 0}}));
                const std::optional<JsonValue> signedIn = Answer(0);
                if (!signedIn || !signedIn->Find("uid"))
                    throw std::runtime_error("No sign-in");
                uid = signedIn->Find("uid")->AsText();
            }
            const std::int64_t id = ++nextId;
            JsonValue request = JsonValue::MakeObject({{"op", value ? "set" : "get"}, {"path", Path(key)}, {"id", id}});
            if (value)
                request.Set("value", *value);
            link->Send(request);
            if (std::optional<JsonValue> answer = Answer(id))
                return answer;
        } catch (const std::exception&) {
        }
        link.reset();
        return std::nullopt;
    }

    std::optional<JsonValue> Answer(std::int64_t id) {
        while (std::optional<JsonValue> message = link->Next(std::chrono::seconds(5))) {
            if (const JsonValue* answered = message->Find("id"); answered && answered->AsInt() == id)
                return message;
        }
        return std::nullopt;
    }

    static std::int64_t CodeOf(const JsonValue& answer) {
        const JsonValue* code = answer.Find("code");
        return code ? code->AsInt() : 0;
    }

    std::optional<RoomClient> link;
    std::string uid;
    std::int64_t nextId = 0;
    std::array<std::int64_t, kKeys> acknowledged = [] {
        std::array<std::int64_t, kKeys> none{};
        none.fill(-1);
        return none;
    }();
};

/// A player's rank, wins and losses, as the server keeps them and its board shows them.
struct Record {
    std::int64_t rank = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;

    auto operator<=>(const Record&) const = default;
    std::string Text() const {
        return "rank " + std::to_string(rank) + ", " + std::to_string(wins) + " won, " + std::to_string(losses) +
               " lost";
    }
    Record Won(int pointRank) const { return {rank + DuelStakes::Reward(pointRank), wins + 1, losses}; }
    Record Lost() const { return {rank - DuelStakes::Charge(rank), wins, losses + 1}; }
    /// Lost, where the start of the game charged it while the last game's charge was still held: a game that a node's
    /// end cut is refunded once another node has seen that end, a beat or a lapse later, and the next may begin before.
    /// The charge then followed the rank short of the one held.
    Record LostWhileHeld() const {
        return {rank - DuelStakes::Charge(rank - DuelStakes::Charge(rank)), wins, losses + 1};
    }
};

/// Between two actions of one side, so that a link keeps well within the events that it may raise each second.
constexpr auto kPace = std::chrono::milliseconds(20);
/// How long a game waits for the other side's next word before it counts as stalled.
constexpr auto kWordWait = std::chrono::seconds(15);
/// How long a room that a player made waits for another to come.
constexpr auto kMeetWait = std::chrono::seconds(3);
/// How long the check waits for the nodes to settle what a node's end left open.
constexpr auto kSettleWait = std::chrono::seconds(20);
/// The most records that the unsure ends of games may leave possible.
constexpr std::size_t kMostPossible = 4096;
/// The event that tells the other side that its point rank came through.
constexpr int kSeenCode = 7;

/// Plays online duels through the balancer: searches, plays each game by the rules with moves chosen at random, now and
/// then a rematch, and keeps every record that the server may hold for the player after each game. A game that ended
/// pays once: the winner its charge back and the reward of its point rank, the loser its charge. A game cut while it
/// ran, by a node's stop or end, costs nothing. A game cut between its end and the word that the server kept its
/// result may have gone either way.
class Duels : public Part {
public:
    explicit Duels(std::string build) : build(std::move(build)), random(std::random_device{}()) {
        sow.AddRule(&freeTurn);
        sow.AddRule(&capture);
    }

    void Step(Player& player, std::int64_t) override {
        if (!prepared && !Prepare(player))
            return;
        if (!link && !Connect(player))
            return;
        Meeting meeting;
        if (!Meet(player, meeting))
            return;
        // The game's own record of the room's games, which judges both sides as the server's referee does.
        DuelReferee referee(meeting.room,
                            std::array<DuelReferee::Seat, 2>{
                                DuelReferee::Seat{.player = "", .userId = meeting.users[0], .immunities = 0},
                                DuelReferee::Seat{.player = "", .userId = meeting.users[1], .immunities = 0}},
                            nullptr);
        // Both sides tell from the room's name alike whether a rematch follows; its other side fills the board.
        const int games = std::hash<std::string>{}(meeting.room) % 3 == 0 ? 2 : 1;
        for (int game = 0; game < games; ++game) {
            room = meeting.room + (game > 0 ? "#2" : "") + (meeting.seat == 0 ? " as 0" : " as 1");
            if (!PlayGame(player, referee, meeting.seat, game % 2, game > 0))
                return;
        }
        Leave();
    }

    void Check(Player& player) override {
        link.reset();
        if (!prepared)
            return;
        const auto until = Clock::now() + kSettleWait;
        std::optional<Record> read;
        while (true) {
            read = ReadRecord(player);
            if (read && possible.contains(*read))
                return;
            if (Clock::now() > until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ++player.tally.lost;
        // The records that it might have been nearest first, and the player's last games.
        std::vector<Record> nearest(possible.begin(), possible.end());
        const Record seen = read.value_or(Record{});
        const auto distance = [&](const Record& each) {
            return std::abs(each.rank - seen.rank) +
                   10 * (std::abs(each.wins - seen.wins) + std::abs(each.losses - seen.losses));
        };
        std::ranges::sort(nearest, {}, distance);
        std::string expected;
        for (std::size_t each = 0; each < nearest.size() && each < 4; ++each)
            expected += (expected.empty() ? "" : " or ") + nearest[each].Text();
        std::string games;
        for (std::size_t each = history.size() > 12 ? history.size() - 12 : 0; each < history.size(); ++each)
            games += (games.empty() ? "" : "; ") + history[each];
        player.tally.Fault("Player " + player.player + "'s duel record reads " + (read ? read->Text() : "(none)") +
                           ", not " + expected + " (of " + std::to_string(possible.size()) +
                           "); its last games: " + games);
    }

private:
    using DuelReferee = Server::DuelReferee;

    struct Meeting {
        std::string room;
        int seat = 0;
        std::array<std::string, 2> users;
    };

    /// The player's name, which a row on the board needs, and its row.
    bool Prepare(Player& player) {
        const std::string name = "Duelist " + player.player.substr(0, 8);
        const TestServer::Answer named =
            player.Ask("/backend/v1/user-data/update",
                       JsonValue::MakeObject({{"data", JsonValue::MakeObject({{"dp_u", name}})}}).Dump());
        if (named.status != 200) {
            player.Refused("duelist's name", named);
            return false;
        }
        const TestServer::Answer row =
            player.Ask("/leaderboard/v1/players",
                       JsonValue::MakeObject({{"country", "DE"}, {"wins", 0}, {"losses", 0}}).Dump(), true, "PUT");
        if (row.status != 200) {
            player.Refused("duelist's board row", row);
            return false;
        }
        const std::optional<Record> first = ReadRecord(player);
        if (!first)
            return false;
        possible = {*first};
        prepared = true;
        return true;
    }

    std::optional<Record> ReadRecord(Player& player) {
        const TestServer::Answer read = player.Ask("/leaderboard/v1/players/global", "", true, "GET");
        const JsonValue* data = read.body.Find("data");
        const JsonValue* own = data ? data->Find("player") : nullptr;
        if (read.status != 200 || !own) {
            player.Refused("duel record read", read);
            return std::nullopt;
        }
        return Record{.rank = own->Find("rank")->AsInt(),
                      .wins = own->Find("wins")->AsInt(),
                      .losses = own->Find("losses")->AsInt()};
    }

    bool Connect(Player& player) {
        try {
            link.emplace(player.port, player.token, "/realtime/v1", player.source);
            link->Send(JsonValue::MakeObject({{"op", "connect"},
                                              {"appId", "ulvaro-duels"},
                                              {"appVersion", "1.0"},
                                              {"region", "eu"},
                                              {"build", build}}));
            const std::optional<JsonValue> connected = link->Next(kWordWait);
            if (!connected || KindOf(*connected) != "connected")
                throw std::runtime_error("No connected");
            userId = connected->Find("userId")->AsText();
            if (std::exchange(broke, false))
                ++player.tally.reconnects;
            return true;
        } catch (const std::exception&) {
            link.reset();
            std::this_thread::sleep_for(kPause);
            return false;
        }
    }

    /// The next message of the link; none where it broke or stayed silent, and then the link is gone.
    std::optional<JsonValue> Next(std::chrono::milliseconds wait) {
        const auto asked = Clock::now();
        std::optional<JsonValue> message;
        try {
            message = link->Next(wait);
        } catch (const std::exception&) {
        }
        if (!message) {
            broke = Clock::now() - asked < wait - std::chrono::milliseconds(100);
            link.reset();
        }
        return message;
    }

    bool Send(const JsonValue& message) {
        try {
            link->Send(message);
            return true;
        } catch (const std::exception&) {
            broke = true;
            link.reset();
            return false;
        }
    }

    /// Searches until it is in a room of two; false where it met nobody in time, or the link ended.
    bool Meet(Player& player, Meeting& meeting) {
        link->Search("", 0);
        bool maker = false;
        while (true) {
            const std::optional<JsonValue> message = Next(kWordWait);
            if (!message)
                return false;
            const std::string kind = KindOf(*message);
            if (kind == "createdRoom") {
                maker = true;
            } else if (kind == "joinRandomFailed") {
                const JsonValue* code = message->Find("code");
                if (code && code->AsInt() == Wire::Realtime::Code::kRefused) {
                    // A node that stops takes no search: the game tries again, and HAProxy sends it elsewhere.
                    ++player.tally.searchesRefused;
                } else {
                    ++player.tally.refused;
                    player.tally.Fault("A search failed: " + message->Dump());
                }
                link.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return false;
            } else if (kind == "joinedRoom") {
                const JsonValue& room = *message->Find("room");
                meeting.room = room.Find("name")->AsText();
                const JsonValue::Items& players = room.Find("players")->AsArray();
                if (players.size() == 2) {
                    meeting.seat = 1;
                    meeting.users = {players[0].Find("userId")->AsText(), players[1].Find("userId")->AsText()};
                    return true;
                }
                if (!maker)
                    return Fault(player, "A room joined alone: " + message->Dump());
                // Nobody came in time: the link goes, and its room with it.
                const std::optional<JsonValue> entered = Next(kMeetWait);
                if (!entered)
                    return false;
                if (KindOf(*entered) != "playerEntered")
                    return Fault(player, "Not a player that entered: " + entered->Dump());
                meeting.seat = 0;
                meeting.users = {userId, entered->Find("player")->Find("userId")->AsText()};
                return true;
            } else if (kind == "error") {
                return Fault(player, "A search refused: " + message->Dump());
            }
        }
    }

    bool Fault(Player& player, const std::string& what) {
        ++player.tally.refused;
        player.tally.Fault(what);
        link.reset();
        return false;
    }

    /// Whether the board's end holds: a store that wins, a lead that does, or a row that is empty.
    static bool EndHolds(const MindBoard& board) {
        const auto score = [&](int side) { return board.mindPlayers[side].slots[MindPlayer::storeIndex]; };
        const auto rowEmpty = [&](int side) {
            const auto& slots = board.mindPlayers[side].slots;
            return std::all_of(slots.begin(), slots.begin() + kPitsPerSide,
                               [](std::int16_t count) { return count == 0; });
        };
        return std::max(score(0), score(1)) >= OnlineCatalogue::kVictoryBalls ||
               std::abs(score(0) - score(1)) >= OnlineCatalogue::kVictoryDifference || rowEmpty(0) || rowEmpty(1);
    }

    JsonValue Row(int least, int most) {
        std::uniform_int_distribution<int> count(least, most);
        JsonValue::Items items;
        for (int pit = 0; pit < kPitsPerSide; ++pit)
            items.emplace_back(count(random));
        return JsonValue::MakeArray(std::move(items));
    }

    /// One action of this side's game: to the room, and into its own record of the game, which must take it.
    bool Act(Player& player, DuelReferee& referee, int seat, const std::string& type, JsonValue record) {
        std::this_thread::sleep_for(kPace);
        JsonValue content = JsonValue::MakeObject(
            {{"aIT", type}, {"aI", std::move(record)}, {"p", userId}, {"l", 2}, {"r", JsonValue::MakeObject()}});
        if (const std::string refusal = referee.Raise(seat, Wire::Duel::kActionCode, content, Clock::now());
            !refusal.empty())
            return Fault(player, "The game's own record refuses its " + type + ": " + refusal);
        return Send(JsonValue::MakeObject(
            {{"op", "raiseEvent"}, {"code", Wire::Duel::kActionCode}, {"content", std::move(content)}}));
    }

    bool Raise(int code, JsonValue content) {
        return Send(JsonValue::MakeObject({{"op", "raiseEvent"}, {"code", code}, {"content", std::move(content)}}));
    }

    /// What the server's ledger may hold after a game: with `won` where this side won by the rules.
    enum class Ending { Paid, Cut, Unsure, Stalled };
    void Settle(Tally& tally, Ending ending, std::optional<bool> won, int pointRank, bool counts) {
        std::set<Record> next;
        const auto lost = [&](const Record& each) {
            next.insert(each.Lost());
            if (lastUnsettled)
                next.insert(each.LostWhileHeld());
        };
        for (const Record& each : possible) {
            if (ending == Ending::Paid) {
                if (won.value_or(false))
                    next.insert(each.Won(pointRank));
                else
                    lost(each);
                continue;
            }
            // Cut: nobody won. Unsure: the result was kept, with the winner's point rank or without, or it was not;
            // either side's, where the game's end was not heard. Stalled: this side's link went too, as a dropped one,
            // unless both went together.
            next.insert(each);
            if (ending == Ending::Cut)
                continue;
            if (won.value_or(true)) {
                next.insert(each.Won(pointRank));
                next.insert(each.Won(0));
            }
            if (!won.value_or(false))
                lost(each);
        }
        // Whether this game's charge may still be held when the next begins.
        lastUnsettled = ending != Ending::Paid;
        if (next.size() > kMostPossible) {
            ++tally.lost;
            tally.Fault("Too many games ended unsure to check one player's record");
            next = {*next.begin()};
        }
        possible = std::move(next);
        static constexpr std::array<std::string_view, 4> kEndings{"paid", "cut", "unsure", "stalled"};
        history.push_back(room + " " + std::string(kEndings[static_cast<std::size_t>(ending)]) +
                          (won ? (*won ? " won " + std::to_string(pointRank) : " lost") : ""));
        // A stall is either side's; the rest are counted once a game.
        if (ending == Ending::Stalled)
            ++tally.stalled;
        if (!counts)
            return;
        if (ending == Ending::Paid)
            ++tally.paid;
        else if (ending == Ending::Cut)
            ++tally.cut;
        else if (ending == Ending::Unsure)
            ++tally.unsure;
    }

    /// Plays one game of the room to its end, the word that the server kept its result included; gives false where the
    /// room or the link ended first.
    bool PlayGame(Player& player, DuelReferee& referee, int seat, int singular, bool rematch) {
        Tally& tally = player.tally;
        const int other = 1 - seat;
        // Each game is counted once, by the side that made the room.
        const bool counts = seat == 0;
        bool sentRematch = !rematch;
        bool heardRematch = !rematch;
        bool filled = false;
        bool begun = false;
        bool tie = false;
        bool decided = false;
        int winner = 0;
        int pointRank = 0;
        bool sentRank = false;
        bool heardRank = false;
        bool sentSeen = false;
        bool heardSeen = false;
        // After each move, as the server's referee judges it.
        const auto moved = [&] {
            if (referee.AwaitsRank()) {
                decided = true;
                const auto& sides = referee.Board().mindPlayers;
                winner = sides[1].slots[MindPlayer::storeIndex] >= sides[0].slots[MindPlayer::storeIndex] ? 1 : 0;
            } else if (EndHolds(referee.Board())) {
                tie = true;
            }
        };
        const auto began = [&] {
            if (!begun && referee.Running()) {
                begun = true;
                if (counts)
                    ++tally.duels;
            }
        };
        const auto cut = [&](bool stalled, bool otherLeft = false) {
            const bool definite = decided && (winner == seat ? heardSeen : heardRank);
            const std::optional<bool> won = decided ? std::optional<bool>(winner == seat) : std::nullopt;
            // On the other side's turn, its move may have ended the game on the server before this side heard of it,
            // unless the room told this side that the other had left: the move would have come before that word.
            const bool theirs = begun && !decided && !otherLeft && referee.Board().mindPlayerIndex != seat;
            if (definite)
                Settle(tally, Ending::Paid, won, pointRank, counts);
            else if (stalled)
                Settle(tally, Ending::Stalled, won, pointRank, counts);
            else if (!decided && !theirs)
                Settle(tally, Ending::Cut, won, pointRank, counts && begun);
            else
                Settle(tally, Ending::Unsure, won, pointRank, counts);
            return false;
        };
        while (true) {
            if (decided && sentRank && heardRank && sentSeen && heardSeen) {
                Settle(tally, Ending::Paid, winner == seat, pointRank, counts);
                return true;
            }
            bool acted = true;
            bool sent = true;
            if (!sentRematch) {
                sentRematch = true;
                referee.Raise(seat, Wire::Duel::kSyncCode, "Rematch", Clock::now());
                std::this_thread::sleep_for(kPace);
                sent = Raise(Wire::Duel::kSyncCode, "Rematch");
            } else if (heardRematch && seat == singular && !filled) {
                filled = true;
                sent = Act(player, referee, seat, "SlotPopulateAction",
                           JsonValue::MakeObject({{"p1Ss", Row(1, 3)}, {"p1Se", 0}, {"p2Ss", Row(1, 3)}, {"p2Se", 0}}));
                began();
            } else if (begun && !decided && tie && seat == singular) {
                // A tie: the side that filled the board tops both rows up alike.
                const JsonValue row = Row(1, 2);
                tie = false;
                sent = Act(player, referee, seat, "SlotPopulateAction",
                           JsonValue::MakeObject({{"p1Ss", row}, {"p1Se", 0}, {"p2Ss", row}, {"p2Se", 0}}));
            } else if (begun && !decided && !tie && referee.Board().mindPlayerIndex == seat) {
                std::vector<int> pits;
                for (int pit = 0; pit < kPitsPerSide; ++pit) {
                    if (referee.Board().Allows({.mindAction = &sow, .moveChoice = MoveIndex(seat, pit)}))
                        pits.push_back(pit);
                }
                if (pits.empty())
                    return Fault(player, "No move on a board whose game runs: " + referee.Board().ToString());
                const int pit = pits[std::uniform_int_distribution<std::size_t>(0, pits.size() - 1)(random)];
                sent = Act(player, referee, seat, "RemoteMoveAction",
                           JsonValue::MakeObject({{"mI", 0}, {"pI", OnlineCatalogue::kOwnSide}, {"sI", pit}}));
                moved();
            } else if (decided && !sentRank) {
                // Each side sends a point rank; the winner's alone counts.
                sentRank = true;
                const int rank = std::uniform_int_distribution<int>(0, OnlineCatalogue::kMaxPointRank)(random);
                if (winner == seat)
                    pointRank = rank;
                sent = Act(player, referee, seat, "RemoteGameOverRankAction", JsonValue::MakeObject({{"r", rank}}));
            } else if (decided && heardRank && !sentSeen) {
                sentSeen = true;
                sent = Raise(kSeenCode, "seen");
            } else {
                acted = false;
            }
            if (acted) {
                if (!sent)
                    return cut(false);
                continue;
            }
            const auto asked = Clock::now();
            const std::optional<JsonValue> message = Next(kWordWait);
            if (!message)
                return cut(Clock::now() - asked >= kWordWait - std::chrono::milliseconds(100));
            const std::string kind = KindOf(*message);
            if (kind == "playerLeft" || kind == "leftRoom") {
                // The other's link or the room's node ended: this side stays in a room alone, or in none.
                if (kind == "playerLeft")
                    Leave();
                return cut(false, kind == "playerLeft");
            }
            if (kind != "event")
                continue;
            const JsonValue* code = message->Find("code");
            const JsonValue* content = message->Find("content");
            if (!code || !content)
                continue;
            if (code->AsInt() == kSeenCode) {
                heardSeen = true;
            } else if (code->AsInt() == Wire::Duel::kSyncCode) {
                referee.Raise(other, Wire::Duel::kSyncCode, *content, Clock::now());
                if (content->IsText() && content->AsText() == "Rematch")
                    heardRematch = true;
            } else if (code->AsInt() == Wire::Duel::kActionCode) {
                if (const std::string refusal = referee.Raise(other, Wire::Duel::kActionCode, *content, Clock::now());
                    !refusal.empty())
                    return Fault(player, "The server passed on an action that the rules refuse: " + refusal);
                const JsonValue* type = content->Find("aIT");
                const std::string what = type && type->IsText() ? type->AsText() : "";
                if (what == "SlotPopulateAction") {
                    tie = false;
                    began();
                } else if (what == "RemoteMoveAction") {
                    moved();
                } else if (what == "RemoteGameOverRankAction") {
                    heardRank = true;
                }
            }
        }
    }

    /// Out of the room, where the link still is in one.
    void Leave() {
        if (!link || !Send(JsonValue::MakeObject({{"op", "leave"}})))
            return;
        // A room on a node that ended answers once another node has seen its end.
        for (int each = 0; each < 20; ++each) {
            const std::optional<JsonValue> message = Next(kWordWait);
            if (!message || KindOf(*message) == "leftRoom")
                return;
        }
        link.reset();
    }

    const std::string build;
    std::mt19937 random;
    MindSow sow;
    MindFreeTurnRule freeTurn;
    MindCaptureRule capture;
    std::optional<RoomClient> link;
    std::string userId;
    /// The last link broke, rather than being let go.
    bool broke = false;
    /// The room of the game under way, and how each game ended, for the faults.
    std::string room;
    std::vector<std::string> history;
    bool prepared = false;
    std::set<Record> possible{Record{}};
    bool lastUnsettled = false;
};

/// A loopback address for each player, apart from those of other runs.
std::string SourceOf(int base, int player) {
    return "127." + std::to_string(base) + "." + std::to_string(player / 250) + "." + std::to_string(1 + player % 250);
}

}  // namespace

int main(int argc, char** argv) try {
    int port = 0;
    int players = 8;
    double seconds = 5;
    std::string stopFile;
    bool realtime = true;
    bool noHttpRetry = false;
    int duelists = 0;
    int leastDuels = 0;
    CLI::App commandLine("Players who log in and write through the nodes' balancer, and read it all back.",
                         "ulvaro-node-load");
    commandLine.add_option("--port", port, "the balancer's port on this machine")->required();
    commandLine.add_option("--players", players, "players at once")->check(CLI::Range(1, 2000));
    commandLine.add_option("--seconds", seconds, "how long they play, unless the stop file comes first");
    commandLine.add_option("--stop-file", stopFile, "they stop once this file exists");
    commandLine.add_option("--realtime", realtime, "whether they write the realtime database too");
    commandLine.add_flag("--no-http-retry", noHttpRetry,
                         "fail the run if any request over HTTP had to be tried again, as none should in a drain");
    commandLine.add_option("--duelists", duelists, "how many of the players also play online duels")
        ->check(CLI::Range(0, 2000));
    commandLine.add_option("--least-duels", leastDuels, "fail the run where fewer duels ended and were paid");
    CLI11_PARSE(commandLine, argc, argv);

    Tally tally;
    const int base = 100 + static_cast<int>(std::random_device{}() % 150);
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    const auto going = [&] { return Clock::now() < until && (stopFile.empty() || !std::filesystem::exists(stopFile)); };
    std::atomic<int> broken = 0;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(players));
    for (int each = 0; each < players; ++each) {
        threads.emplace_back([&, each] {
            try {
                Player player(static_cast<unsigned short>(port), SourceOf(base, each), tally);
                std::vector<std::unique_ptr<Part>> parts;
                parts.push_back(std::make_unique<Logins>());
                parts.push_back(std::make_unique<UserData>());
                if (realtime)
                    parts.push_back(std::make_unique<RealtimeValues>());
                // A build of this run's own, so that its duelists meet no one else's.
                if (each < duelists)
                    parts.push_back(std::make_unique<Duels>(RoomClient::TestBuild() + "-load"));
                player.LogIn();
                for (std::int64_t step = 0; going(); ++step)
                    for (const auto& part : parts)
                        part->Step(player, step);
                for (const auto& part : parts)
                    part->Check(player);
            } catch (const std::exception& failure) {
                ++broken;
                tally.Fault(failure.what());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::cout << "players " << players << "   requests " << tally.asked << "   acknowledged " << tally.acknowledged
              << "   tried again: http " << tally.retried << ", realtime " << tally.linkRetried
              << "   realtime writes not kept just then " << tally.unavailable << "   refused " << tally.refused
              << "   lost " << tally.lost << "   broken " << broken << '\n';
    if (duelists > 0) {
        std::cout << "duels begun " << tally.duels << "   ended and paid " << tally.paid << "   cut while they ran "
                  << tally.cut << "   cut at or near their end " << tally.unsure << "   stalled " << tally.stalled
                  << "   searches refused by a node that stops " << tally.searchesRefused
                  << "   room links that broke and opened again " << tally.reconnects << '\n';
    }
    for (const std::string& fault : tally.faults)
        std::cout << "  " << fault << '\n';
    const bool retriesAllowed = !noHttpRetry || tally.retried == 0;
    const bool duelsPlayed = tally.paid >= leastDuels && tally.stalled == 0;
    return tally.refused == 0 && tally.lost == 0 && broken == 0 && tally.acknowledged > 0 && retriesAllowed &&
                   duelsPlayed
               ? 0
               : 1;
} catch (const std::exception& failure) {
    std::cerr << "ulvaro-node-load: " << failure.what() << '\n';
    return 1;
}
