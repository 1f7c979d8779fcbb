#include "ForgedPeer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "engine/base/Version.h"
#include "engine/storage/JsonValue.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/plexo/Optimize.h"

using Engine::JsonValue;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

constexpr auto kCaseDeadline = 150s;
/// How long the game may take to leave the room, or the server to cut the link, once the forged input went out.
constexpr auto kEndWithin = 5s;
constexpr int kActionCode = 10;
constexpr int kSyncCode = 11;
constexpr int kPits = 6;
constexpr std::size_t kCounts = 14;

/// A fresh player's token from the backend's login. A busy server may ask to be tried again.
std::string Login(unsigned short port) {
    namespace http = beast::http;
    const std::string device = "forged-peer-" + std::to_string(std::random_device{}()) + "-device-key";
    for (int attempt = 0; attempt < 20; ++attempt) {
        boost::asio::io_context io;
        beast::tcp_stream stream(io);
        stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        http::request<http::string_body> request(http::verb::post, "/backend/v1/login", 11);
        request.set(http::field::host, "127.0.0.1");
        request.body() = JsonValue::MakeObject({{"deviceId", device}}).Dump();
        request.prepare_payload();
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        if (response.result_int() == 200)
            return JsonValue::Parse(response.body()).Find("token")->AsText();
        std::this_thread::sleep_for(200ms);
    }
    throw std::runtime_error("The peer's login failed");
}

/// The peer's link to the room service: one read always under way, messages kept until taken, and every write waited
/// for, so that pings and pongs go between them as the stream wants.
class Link {
public:
    Link(unsigned short port, const std::string& token) : ws(io) {
        beast::get_lowest_layer(ws).connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        ws.set_option(websocket::stream_base::decorator([token](websocket::request_type& request) {
            request.set(beast::http::field::authorization, "Bearer " + token);
        }));
        ws.handshake("127.0.0.1", "/realtime/v1");
        ws.text(true);
    }
    ~Link() {
        try {
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().close(ignored);
            io.restart();
            io.run();
        } catch (const std::exception& failure) {
            std::cerr << "The peer's link did not close: " << failure.what() << std::endl;
        }
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void Send(const JsonValue& message) { SendText(message.Dump()); }
    void SendText(const std::string& text) {
        if (closed)
            return;
        bool done = false;
        ws.async_write(boost::asio::buffer(text), [&](beast::error_code error, std::size_t) {
            done = true;
            closed = closed || static_cast<bool>(error);
        });
        const auto until = Clock::now() + 5s;
        while (!done && Clock::now() < until) {
            Arm();
            io.restart();
            io.run_one_for(50ms);
        }
        if (!done) {
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().close(ignored);
            io.restart();
            io.run();
        }
    }
    /// Runs the link for a while; what came waits in `inbox`.
    void Pump(std::chrono::microseconds time) {
        Arm();
        io.restart();
        if (time > std::chrono::microseconds::zero())
            io.run_for(time);
        else
            io.poll();
    }
    bool Closed() const { return closed; }

    std::deque<JsonValue> inbox;

private:
    void Arm() {
        if (reading || closed)
            return;
        reading = true;
        ws.async_read(buffer, [this](beast::error_code error, std::size_t) {
            reading = false;
            if (error) {
                closed = true;
                return;
            }
            inbox.push_back(JsonValue::Parse(beast::buffers_to_string(buffer.data())));
            buffer.consume(buffer.size());
            Arm();
        });
    }

    boost::asio::io_context io;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    bool reading = false;
    bool closed = false;
};

std::string Text(const JsonValue& message, std::string_view key) {
    const JsonValue* value = message.Find(key);
    return value && value->IsText() ? value->AsText() : "";
}

std::int64_t Number(const JsonValue& message, std::string_view key) {
    const JsonValue* value = message.Find(key);
    return value && value->GetKind() == JsonValue::Kind::Int ? value->AsInt() : -1;
}

/// A record's wire key for one of its fields.
template <class R>
std::string Key(const std::string& field) {
    return OptimizerBase::Lookup(Engine::TypeOf<R>(), field);
}

/// One turn line of the game's record: the game, the turn, 14 counts with the game's own row first, whose turn.
struct TurnLine {
    int game = 0;
    int turn = 0;
    std::array<int, kCounts> counts{};
    bool peersTurn = false;
};

std::optional<TurnLine> ReadTurnLine(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
    if (word.size() != kCounts + 3)
        return std::nullopt;
    TurnLine turn{.game = std::stoi(word[0]), .turn = std::stoi(word[1]), .peersTurn = word.back() == "opponent"};
    for (std::size_t at = 0; at < kCounts; ++at)
        turn.counts[at] = std::stoi(word[at + 2]);
    return turn;
}

/// What the peer knows when it forges: who is who, how the game numbers its moves, and the board at its turn.
struct Scene {
    std::string peerId;
    std::string gameId;
    /// The side index that the game gives its own pits in the moves it sends, which the peer gives its own.
    std::int64_t ownSide = 0;
    std::int64_t moveIndex = 0;
    TurnLine board;
    /// A powerup of the board's catalogue, as the game prints it.
    std::string powerup;

    int PeerCount(int pit) const {
        return board.counts[static_cast<std::size_t>(kPits) + 1 + static_cast<std::size_t>(pit)];
    }
    std::optional<int> EmptyPit() const {
        for (int pit = 0; pit < kPits; ++pit) {
            if (PeerCount(pit) == 0)
                return pit;
        }
        return std::nullopt;
    }
    std::optional<int> PlayablePit() const {
        for (int pit = kPits - 1; pit >= 0; --pit) {
            if (PeerCount(pit) > 0)
                return pit;
        }
        return std::nullopt;
    }
};

JsonValue Raise(int code, JsonValue content) {
    return JsonValue::MakeObject({{"op", "raiseEvent"}, {"code", code}, {"content", std::move(content)}});
}

JsonValue Envelope(const std::string& type, JsonValue record, const Scene& scene) {
    return JsonValue::MakeObject({{"aIT", type},
                                  {"aI", std::move(record)},
                                  {"p", scene.peerId},
                                  {"l", 2},
                                  {"r", JsonValue::MakeObject({{scene.gameId, false}})}});
}

template <class R>
JsonValue Action(R& record, const Scene& scene) {
    return Raise(kActionCode, Envelope(record.GetSerializedType(), record.Serialize(), scene));
}

JsonValue Move(const Scene& scene, std::int64_t side, std::int64_t pit, std::optional<std::int64_t> move = {}) {
    RemoteMoveAction action;
    action.moveIndex = move.value_or(scene.moveIndex);
    action.playerIndex = side;
    action.slotIndex = pit;
    return Action(action, scene);
}

JsonValue Powerup(const Scene& scene, const std::string& id, std::int64_t pit) {
    RemotePowerupAction action;
    action.powerupId = id;
    action.playerIndex = scene.ownSide;
    action.slotIndex = pit;
    return Action(action, scene);
}

/// A move whose record has one field replaced.
JsonValue MoveWith(const Scene& scene, const std::string& field, JsonValue value) {
    RemoteMoveAction action;
    action.moveIndex = scene.moveIndex;
    action.playerIndex = scene.ownSide;
    action.slotIndex = *scene.PlayablePit();
    JsonValue record = action.Serialize();
    record.Set(Key<RemoteMoveAction>(field), std::move(value));
    return Raise(kActionCode, Envelope(action.GetSerializedType(), std::move(record), scene));
}

JsonValue Sync(const std::string& id) {
    return Raise(kSyncCode, id);
}

/// What a forged input must lead to.
enum class Outcome {
    /// The server refuses it, never relays it and cuts the peer off as though it had left; the game wins as against a
    /// disconnect; the board is as before. The server's log gives the reason.
    Refused,
    /// The game refuses it, leaves the room and wins as against a disconnect; the board is as before.
    Rejected,
    /// The server cuts the peer off; the game wins as against a disconnect; the board is as before.
    CutOff,
    /// The game drops it and plays on: the peer's next valid move still changes the board.
    PlaysOn,
};

/// What a case needs of the board at the turn it forges; it waits up to ten of its turns for it.
enum class Needs { Nothing, EmptyPit, Powerup };

struct ForgedCase {
    std::string group;
    std::string name;
    Outcome outcome;
    /// What the game's log names as the reason it ended the duel, or the server's for one it refused; for a duel that
    /// plays on, a line the game's log must hold.
    std::string because;
    std::function<std::vector<JsonValue>(const Scene&)> forge;
    Needs needs = Needs::Nothing;
    /// Events a second, for a flood: `forge` then gives one second's worth, sent evenly.
    int perSecond = 0;
    /// The record the peer publishes as its player, where it is forged too.
    std::function<JsonValue()> player;
};

/// The record that the peer publishes as its "PlayerInfo".
JsonValue PeerInfo() {
    MatchDuelPlayer player;
    player.username = "Forger";
    player.rank = 0;
    return player.Serialize();
}

/// A player record past every bound that a record may show: a long name with markup, a rank below 0, too many
/// stones and traits.
JsonValue OversizedInfo() {
    MatchDuelPlayer player;
    player.username = "<color=#FF0000>" + std::string(300, 'W') + "</color>";
    player.rank = -50;
    player.balls.assign(150, "b");
    for (int trait = 0; trait < 40; ++trait)
        player.traits["trait" + std::to_string(trait)] = "FF0000FF";
    return player.Serialize();
}

std::vector<JsonValue> One(JsonValue frame) {
    std::vector<JsonValue> frames;
    frames.push_back(std::move(frame));
    return frames;
}

const std::vector<ForgedCase>& Cases() {
    using F = std::vector<JsonValue>;
    const auto playable = [](const Scene& s) { return *s.PlayablePit(); };
    static const std::vector<ForgedCase> cases = {
        // The envelope and the record, checked as they arrive.
        {"records", "an envelope that is no dictionary", Outcome::Refused, "an action that does not read",
         [](const Scene&) { return One(Raise(kActionCode, "move 3")); }},
        {"records", "an envelope without its record", Outcome::Refused, "an action that does not read",
         [](const Scene& s) {
             JsonValue envelope = Envelope("RemoteMoveAction", JsonValue::MakeObject(), s);
             envelope.Set("aI", JsonValue::MakeArray({1, 2, 3}));
             return One(Raise(kActionCode, std::move(envelope)));
         }},
        {"records", "a record type that is no action", Outcome::Refused, "names no duel record",
         [](const Scene& s) {
             return One(Raise(kActionCode, Envelope("MatchDuelPlayer", JsonValue::MakeObject(), s)));
         }},
        {"records", "a record type that does not exist", Outcome::Refused, "names no duel record",
         [](const Scene& s) { return One(Raise(kActionCode, Envelope("NoSuchAction", JsonValue::MakeObject(), s))); }},
        {"records", "an action that names the game's own player as its sender", Outcome::Refused,
         "names another player as its sender",
         [](const Scene& s) {
             Scene other = s;
             other.peerId = s.gameId;
             return One(Move(other, s.ownSide, *s.PlayablePit()));
         }},
        {"records", "a move whose pit is text", Outcome::Refused, "not a whole number",
         [](const Scene& s) { return One(MoveWith(s, "slotIndex", "three")); }},
        {"records", "a move whose move index is a list", Outcome::Refused, "not a whole number",
         [](const Scene& s) { return One(MoveWith(s, "moveIndex", JsonValue::MakeArray({0}))); }},
        {"records", "a record of 40 KiB", Outcome::Refused, "an action that does not read",
         [](const Scene& s) { return One(Powerup(s, std::string(40 << 10, 'x'), 0)); }},
        {"records", "a player record past every bound", Outcome::PlaysOn, "was cut to fit",
         [](const Scene&) { return F{}; }, Needs::Nothing, 0, OversizedInfo},
        {"records", "a frame over the server's 64 KiB", Outcome::CutOff, "",
         [](const Scene& s) { return One(Powerup(s, std::string(70 << 10, 'x'), 0)); }},
        // Values that the duel checks, on arrival or when they are carried out.
        {"rules", "a pit past the row", Outcome::Refused, "a move on a pit that is none of its own",
         [](const Scene& s) { return One(Move(s, s.ownSide, 6)); }},
        {"rules", "a pit before the row", Outcome::Refused, "a move on a pit that is none of its own",
         [](const Scene& s) { return One(Move(s, s.ownSide, -1)); }},
        {"rules", "a pit far out of range", Outcome::Refused, "a move on a pit that is none of its own",
         [](const Scene& s) { return One(Move(s, s.ownSide, 1'000'000'000'000)); }},
        {"rules", "a side that is no side", Outcome::Refused, "a move on a pit that is none of its own",
         [playable](const Scene& s) { return One(Move(s, 2, playable(s))); }},
        {"rules", "a move on the game's own row", Outcome::Refused, "a move on a pit that is none of its own",
         [playable](const Scene& s) { return One(Move(s, 1 - s.ownSide, playable(s))); }},
        {"rules", "a move the board does not have", Outcome::Refused, "a move that the board does not have",
         [playable](const Scene& s) { return One(Move(s, s.ownSide, playable(s), 99)); }},
        {"rules", "a negative move", Outcome::Refused, "a move that the board does not have",
         [playable](const Scene& s) { return One(Move(s, s.ownSide, playable(s), -1)); }},
        {"rules", "a move on an empty pit", Outcome::Refused, "a move that the rules do not allow now",
         [](const Scene& s) { return One(Move(s, s.ownSide, *s.EmptyPit())); }, Needs::EmptyPit},
        {"rules", "an unknown powerup", Outcome::Refused, "a powerup that is none of the catalogue",
         [](const Scene& s) { return One(Powerup(s, "NoSuchPowerup", 0)); }},
        {"rules", "a powerup its side does not hold", Outcome::Refused, "a powerup that its side does not hold",
         [](const Scene& s) { return One(Powerup(s, s.powerup, 0)); }, Needs::Powerup},
        {"rules", "a powerup on a pit past the board", Outcome::Refused, "a powerup on a pit that is not on the board",
         [](const Scene& s) { return One(Powerup(s, s.powerup, 9)); }, Needs::Powerup},
        {"rules", "a draw of more powerups than a stack holds", Outcome::Refused,
         "a draw of more powerups than a stack holds",
         [](const Scene& s) {
             RemoteDrawPowerupAction draw;
             draw.powerups = {s.powerup, s.powerup, s.powerup, s.powerup, s.powerup};
             return One(Action(draw, s));
         },
         Needs::Powerup},
        {"rules", "opening stones that the game never waited for", Outcome::Refused,
         "opening stones from the side that does not fill the board",
         [](const Scene& s) {
             SlotPopulateAction populate;
             populate.player1Slots = {1'000'000'000, 4, 4, 4, 4, 4};
             populate.player2Slots = {4, 4, 4, 4, 4, 4};
             return One(Action(populate, s));
         }},
        {"rules", "a point rank past the last", Outcome::Refused, "a point rank past the last",
         [](const Scene& s) {
             RemoteGameOverRankAction rank;
             rank.rank = 6;
             return One(Action(rank, s));
         }},
        // Barriers: an id the game does not use is dropped, and a known one only ever waits for the game's own side.
        {"syncs", "sync ids the game does not use", Outcome::PlaysOn, "",
         [](const Scene&) {
             return F{Sync("Hello"),       Sync(std::string(40, 'P')), Sync("TimeTurn#"),
                      Sync("TimeTurn#-1"), Raise(kSyncCode, 7),        Raise(kSyncCode, JsonValue::MakeObject())};
         }},
        {"syncs", "the opening's barriers replayed", Outcome::PlaysOn, "",
         [](const Scene&) {
             return F{Sync("Populate"), Sync("PopulateComplete"), Sync("Populate")};
         }},
        {"syncs", "turn barriers out of order and replayed", Outcome::PlaysOn, "",
         [](const Scene& s) {
             const std::string next = "TimeTurn#" + std::to_string(s.board.turn + 1);
             return F{Sync("TimeTurn#99"), Sync(next), Sync(next), Sync("TimeTurn#1"), Sync("Rematch")};
         }},
        // A flood of 1,000 events a second, which the server's limit of 50 must cut off.
        {"flood", "a flood of unknown syncs", Outcome::CutOff, "",
         [](const Scene&) {
             F frames;
             for (int n = 0; n < 1000; ++n)
                 frames.push_back(Sync("Flood" + std::to_string(n)));
             return frames;
         },
         Needs::Nothing, 1000},
        {"flood", "a flood of moves on the game's row", Outcome::Refused, "a move on a pit that is none of its own",
         [playable](const Scene& s) {
             F frames;
             for (int n = 0; n < 1000; ++n)
                 frames.push_back(Move(s, 1 - s.ownSide, playable(s)));
             return frames;
         },
         Needs::Nothing, 1000},
    };
    return cases;
}

std::string GameScript(const std::string& turnFile) {
    return SearchingScript(turnFile) + "until-game\npowerup-ids\nautoplay\nboard\n";
}

/// The lines of the file that hold `text`, and `also` too where given.
std::size_t CountIn(const std::string& path, const std::string& text, const std::string& also = {}) {
    std::ifstream file(path);
    std::size_t count = 0;
    for (std::string line; std::getline(file, line);)
        count += line.find(text) != std::string::npos && line.find(also) != std::string::npos ? 1 : 0;
    return count;
}

bool Alive(int pid) {
    return kill(pid, 0) == 0;
}

/// The counts of a "board" line of the game's output.
std::optional<std::array<int, kCounts>> ReadBoard(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
    if (word.size() != kCounts + 2 || word[0] != "board")
        return std::nullopt;
    std::array<int, kCounts> counts{};
    for (std::size_t at = 0; at < kCounts; ++at)
        counts[at] = std::stoi(word[at + 1]);
    return counts;
}

std::string Counts(const std::array<int, kCounts>& counts) {
    std::string text;
    for (const int count : counts)
        text += (text.empty() ? "" : " ") + std::to_string(count);
    return text;
}

class Duel {
public:
    Duel(const std::string& drive, unsigned short port, int serverPid, std::string serverLog, const ForgedCase& each,
         int seed)
        : each(each),
          port(port),
          serverPid(serverPid),
          serverLog(std::move(serverLog)),
          folder(std::filesystem::temp_directory_path() /
                 ("ulvaro-forged-" + std::to_string(getpid()) + "-" + std::to_string(seed))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        serverRefusals = ServerRefusals();
        turnFile = (folder / "game.turns").string();
        logFile = (folder / "game.log").string();
        const std::string script = (folder / "game.play").string();
        std::ofstream(script) << GameScript(turnFile);
        game.emplace(drive,
                     std::vector<std::string>{"--log", "--real-time", "3", "--seed", std::to_string(seed), "--data-dir",
                                              (folder / "data").string(), "--server",
                                              "http://127.0.0.1:" + std::to_string(port), script},
                     logFile);
    }

    bool Run() {
        std::cout << each.group << ": " << each.name << std::endl;
        const auto start = Clock::now();
        while (Clock::now() - start < kCaseDeadline && !Finished()) {
            ReadGame();
            if (link) {
                link->Pump(10ms);
                ReadLink();
            } else {
                std::this_thread::sleep_for(10ms);
            }
            if (searchingAt && !link && Clock::now() - *searchingAt > 1s)
                Join();
            ReadTurns();
        }
        if (Clock::now() - start >= kCaseDeadline)
            Fault("the case ran past its deadline");
        Judge();
        game->Kill();
        for (const std::string& fault : faults)
            std::cout << "  fault: " << fault << std::endl;
        if (faults.empty())
            std::filesystem::remove_all(folder);
        else
            std::cout << "  the game's log and turns are kept in " << folder << std::endl;
        return faults.empty();
    }

private:
    void Fault(const std::string& why) { faults.push_back(why); }

    /// The server's refusals so far that give this case's reason.
    std::size_t ServerRefusals() const {
        return each.outcome == Outcome::Refused ? CountIn(serverLog, "refused connection", each.because) : 0;
    }

    bool Finished() {
        if (game->Ended()) {
            ReadGame();
            return true;
        }
        return false;
    }

    void ReadGame() {
        for (const std::string& line : game->Lines()) {
            std::cout << "  game: " << line << std::endl;
            if (line == "said searching")
                searchingAt = Clock::now();
            if (line.starts_with("won ") || line.starts_with("lost "))
                result = line;
            if (const auto board = ReadBoard(line))
                finalBoard = board;
            if (line.starts_with("powerups ")) {
                std::istringstream ids(line.substr(9));
                ids >> scene.powerup;
            }
        }
    }

    void Join() {
        link.emplace(port, Login(port));
        link->Send(JsonValue::MakeObject({{"op", "connect"},
                                          {"appId", "ulvaro-duels"},
                                          {"appVersion", "1.0"},
                                          {"region", "eu"},
                                          {"build", std::string(Engine::Version())}}));
        link->Send(JsonValue::MakeObject(
            {{"op", "setPlayerProps"},
             {"props", JsonValue::MakeObject({{"PlayerInfo", each.player ? each.player() : PeerInfo()}})}}));
        // No filter: the one room of the game's search is the oldest of the lobby.
        link->Send(
            JsonValue::MakeObject({{"op", "joinRandomOrCreate"},
                                   {"lobby", JsonValue::MakeObject({{"name", "duelGames"}, {"type", "sql"}})},
                                   {"filter", ""},
                                   {"create", JsonValue::MakeObject({{"name", "forged" + std::to_string(getpid())},
                                                                     {"maxPlayers", 2},
                                                                     {"publishUserId", true},
                                                                     {"props", JsonValue::MakeObject()},
                                                                     {"lobbyProps", JsonValue::MakeArray()}})}}));
    }

    void ReadLink() {
        if (link->Closed() && !closedAt) {
            closedAt = Clock::now();
            std::cout << "  peer: the server closed the link" << std::endl;
        }
        while (!link->inbox.empty()) {
            const JsonValue message = std::move(link->inbox.front());
            link->inbox.pop_front();
            const std::string ev = Text(message, "ev");
            if (ev == "connected") {
                scene.peerId = Text(message, "userId");
            } else if (ev == "createdRoom") {
                Fault("the peer found no room of the game's and made one");
            } else if (ev == "joinedRoom") {
                const JsonValue* players = message.Find("room") ? message.Find("room")->Find("players") : nullptr;
                for (const JsonValue& player :
                     players && players->IsArray() ? players->AsArray() : JsonValue::Items{}) {
                    if (Text(player, "userId") != scene.peerId)
                        scene.gameId = Text(player, "userId");
                }
                std::cout << "  peer: joined the game's room" << std::endl;
                link->Send(Sync("Populate"));
            } else if (ev == "playerLeft") {
                if (!leftAt)
                    leftAt = Clock::now();
                std::cout << "  peer: the game left the room" << std::endl;
            } else if (ev == "error") {
                ++refusals;
            } else if (ev == "event" && Number(message, "code") == kActionCode) {
                Heard(*message.Find("content"));
            }
        }
    }

    /// The game's own actions: its opening, and its moves.
    void Heard(const JsonValue& envelope) {
        const std::string type = Text(envelope, "aIT");
        const JsonValue* record = envelope.Find("aI");
        if (!record)
            return;
        if (type == "SlotPopulateAction") {
            link->Send(Sync("PopulateComplete"));
        } else if (type == "RemoteMoveAction") {
            scene.ownSide = Number(*record, Key<RemoteMoveAction>("playerIndex"));
            scene.moveIndex = Number(*record, Key<RemoteMoveAction>("moveIndex"));
        }
    }

    void ReadTurns() {
        std::ifstream file(turnFile);
        file.seekg(turnOffset);
        for (std::string line; std::getline(file, line);) {
            if (file.eof())
                break;
            turnOffset = file.tellg();
            if (const auto turn = ReadTurnLine(line)) {
                turns.push_back(*turn);
                if (turn->peersTurn && link)
                    PeersTurn(*turn);
            }
        }
    }

    void PeersTurn(const TurnLine& turn) {
        scene.board = turn;
        if (++peerTurns == 1)
            firstPeerLine = turns.size() - 1;
        if (peerTurns == 1 || (forgedAtLine == 0 && !Ready())) {
            if (peerTurns > 10) {
                Fault("the board never offered what the case needs");
                link->Send(JsonValue::MakeObject({{"op", "leave"}}));
                return;
            }
            PlayValidMove();
            return;
        }
        if (forgedAtLine == 0) {
            Forge();
            if (each.outcome == Outcome::PlaysOn)
                PlayValidMove();
            return;
        }
        if (each.outcome == Outcome::PlaysOn && !left) {
            // The game took the move after the forged input: the duel went on. The peer leaves.
            left = true;
            playedOn = turns[forgedAtLine].counts != turns[forgedAtLine - 1].counts;
            link->Send(JsonValue::MakeObject({{"op", "leave"}}));
        }
    }

    bool Ready() const {
        switch (each.needs) {
            case Needs::Nothing: return true;
            case Needs::EmptyPit: return scene.EmptyPit().has_value();
            case Needs::Powerup: return !scene.powerup.empty();
        }
        return true;
    }

    void PlayValidMove() {
        const std::optional<int> pit = scene.PlayablePit();
        if (!pit) {
            Fault("the peer's row is empty at its turn");
            return;
        }
        link->Send(Move(scene, scene.ownSide, *pit));
        ++validMoves;
    }

    void Forge() {
        forgedAtLine = turns.size();
        forgedAt = Clock::now();
        const std::vector<JsonValue> frames = each.forge(scene);
        std::cout << "  peer: forged " << frames.size() << " frames at turn " << scene.board.turn << std::endl;
        if (each.perSecond == 0) {
            for (const JsonValue& frame : frames)
                link->Send(frame);
            return;
        }
        // A second's worth, evenly, and again, until the server cuts the link or three seconds have passed.
        const auto gap = std::chrono::microseconds(1'000'000 / each.perSecond);
        auto due = Clock::now();
        for (int round = 0; round < 3 && !link->Closed(); ++round) {
            for (const JsonValue& frame : frames) {
                if (link->Closed())
                    break;
                link->Send(frame);
                ++flooded;
                due += gap;
                link->Pump(std::chrono::duration_cast<std::chrono::microseconds>(due - Clock::now()));
            }
        }
        ReadLink();
        std::cout << "  peer: sent " << flooded << " flood events, " << refusals << " refused, in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *forgedAt).count() << " ms"
                  << std::endl;
    }

    void Judge() {
        {
            std::ifstream log(logFile);
            for (std::string line; std::getline(log, line);)
                if (line.find("Rejected the opponent's action") != std::string::npos)
                    std::cout << "  game's log: " << line << std::endl;
        }
        const std::optional<int> status = game->Ended();
        if (status != 0)
            Fault("the game ended with status " + std::to_string(status.value_or(-1)));
        if (!Alive(serverPid))
            Fault("the server is gone");
        if (CountIn(logFile, "caught") > 0 || CountIn(logFile, "terminate called") > 0)
            Fault("the game's log shows an exception");
        ReadTurns();
        if (validMoves == 0 || !firstPeerLine || turns.size() <= *firstPeerLine + 1 ||
            turns[*firstPeerLine].counts == turns[*firstPeerLine + 1].counts)
            Fault("the peer's valid move did not reach the board");
        if (!forgedAt) {
            Fault("the peer never forged its input");
            return;
        }
        if (!result || !result->starts_with("won "))
            Fault("the game did not win against the peer");
        if (CountIn(logFile, "The opponent disconnected") == 0)
            Fault("the game never announced the peer's disconnect");
        const auto after = [&](const std::optional<Clock::time_point>& at) {
            return at && *at - *forgedAt < kEndWithin;
        };
        const std::size_t rejected = CountIn(logFile, "Rejected the opponent's action");
        if ((each.outcome == Outcome::Rejected || each.outcome == Outcome::CutOff) && !each.because.empty() &&
            CountIn(logFile, "Rejected the opponent's action", each.because) == 0)
            Fault("the game did not give the reason \"" + each.because + "\"");
        switch (each.outcome) {
            case Outcome::Refused:
                if (rejected > 0)
                    Fault("the forged input reached the game: the server relayed it");
                if (!after(closedAt))
                    Fault("the server did not cut the peer off");
                if (ServerRefusals() <= serverRefusals)
                    Fault("the server's log does not give the reason \"" + each.because + "\"");
                break;
            case Outcome::Rejected:
                if (rejected == 0)
                    Fault("the game never rejected the forged input");
                if (!after(leftAt))
                    Fault("the game did not leave the room soon after the forged input");
                break;
            case Outcome::CutOff:
                if (!after(closedAt))
                    Fault("the server did not cut the peer off");
                break;
            case Outcome::PlaysOn:
                if (!each.because.empty() && CountIn(logFile, each.because) == 0)
                    Fault("the game's log never said \"" + each.because + "\"");
                if (rejected > 0)
                    Fault("the game ended the duel over input it should drop");
                if (!playedOn)
                    Fault("the duel did not go on after the forged input");
                break;
        }
        // Nothing after the forged input changed the board, unless the duel was to go on.
        if (each.outcome != Outcome::PlaysOn) {
            if (!finalBoard)
                Fault("the game printed no board");
            else if (turns.size() != forgedAtLine)
                Fault("a turn began after the forged input");
            else if (*finalBoard != turns.back().counts)
                Fault("the board changed after the forged input: " + Counts(turns.back().counts) + " became " +
                      Counts(*finalBoard));
        }
    }

    const ForgedCase& each;
    unsigned short port;
    int serverPid;
    std::string serverLog;
    std::size_t serverRefusals = 0;
    std::filesystem::path folder;
    std::string turnFile;
    std::string logFile;
    std::optional<Game> game;
    std::optional<Link> link;
    Scene scene;
    std::streamoff turnOffset = 0;
    std::vector<TurnLine> turns;
    int peerTurns = 0;
    std::optional<std::size_t> firstPeerLine;
    int validMoves = 0;
    int refusals = 0;
    int flooded = 0;
    std::size_t forgedAtLine = 0;
    bool left = false;
    bool playedOn = false;
    std::optional<Clock::time_point> searchingAt;
    std::optional<Clock::time_point> forgedAt;
    std::optional<Clock::time_point> leftAt;
    std::optional<Clock::time_point> closedAt;
    std::optional<std::string> result;
    std::optional<std::array<int, kCounts>> finalBoard;
    std::vector<std::string> faults;
};

}  // namespace

bool RunForgedCases(const std::string& program, unsigned short serverPort, int serverPid, const std::string& serverLog,
                    const std::string& group) {
    const std::string drive = (std::filesystem::path(program).parent_path() / "ulvaro-drive").string();
    std::vector<std::string> failed;
    int seed = 100;
    for (const ForgedCase& each : Cases()) {
        ++seed;
        if (each.group != group)
            continue;
        if (!Duel(drive, serverPort, serverPid, serverLog, each, seed).Run())
            failed.push_back(each.name);
    }
    for (const std::string& name : failed)
        std::cout << "FAILED: " << name << std::endl;
    return failed.empty();
}
