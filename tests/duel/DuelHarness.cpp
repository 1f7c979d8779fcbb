#include "DuelHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "FaultRelay.h"
#include "GameProcess.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

/// Nothing in a case may take longer than this.
constexpr auto kCaseDeadline = 240s;
/// Game seconds to a real one in both games.
constexpr const char* kPace = "3";

/// What a side's script does once its duel has begun.
enum class Plan { Play, Idle, Rematches, Cut, Stall, Forfeit, Boards, RematchOnce, RematchLate };

struct Case {
    std::string name;
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds jitter{0};
    Plan planA = Plan::Play;
    Plan planB = Plan::Play;
    /// B is stopped for 2 s on the versus screen.
    bool lateStart = false;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {.name = "plain"},
        {.name = "delay", .delay = 100ms, .jitter = 100ms},
        {.name = "late start", .lateStart = true},
        {.name = "timed idle", .planA = Plan::Idle, .planB = Plan::Idle},
        {.name = "cut", .planB = Plan::Cut},
        {.name = "stall", .planB = Plan::Stall},
        {.name = "forfeit", .planB = Plan::Forfeit},
        {.name = "rematch", .planA = Plan::Rematches, .planB = Plan::Rematches},
        {.name = "boards", .planA = Plan::Boards, .planB = Plan::Boards},
        // B accepts A's rematch only seconds after A asked for it, long after A's game began charging its rank.
        {.name = "late rematch", .planA = Plan::RematchOnce, .planB = Plan::RematchLate},
    };
    return cases;
}

std::string Script(const std::string& turnFile, Plan plan) {
    std::ostringstream script;
    script << SearchingScript(turnFile)
           << "say versus\n"
              "expect-not \"*[Bot]\"\n"
              "until-game\n"
              "wait 2\n";
    // After a won ranked game, the rank's change covers the result, and its rematch button, for a while.
    const char* const rematch =
        "until Rematch\nwait 10\nuntil-reachable Rematch\ntap Rematch\nsay rematch\nuntil-game\nwait 2\n";
    switch (plan) {
        case Plan::Play: break;
        case Plan::Idle: script << "idle-turn\nsay idled\n"; break;
        case Plan::Rematches: script << "autoplay\nsay over\n" << rematch << "autoplay\nsay over\n" << rematch; break;
        case Plan::RematchOnce: script << "autoplay\nsay over\n" << rematch; break;
        case Plan::RematchLate:
            script << "autoplay\nsay over\nuntil Rematch\nwait 10\nuntil-reachable Rematch\nwait 20\ntap Rematch\n"
                      "say rematch\nuntil-game\nwait 2\n";
            break;
        case Plan::Cut: script << "wait 8\nsay cut\n"; break;
        case Plan::Stall: script << "wait 8\nsay stall\n"; break;
        case Plan::Forfeit:
            script << "wait 8\nsay quitting\ntap PauseButton\nwait 0.5\ntap GiveUp\nwait 0.5\n"
                      "tap ForfeitPopup/Popup/Panel/Forfeit\nwait 3\nsay quit\n";
            return script.str();
        case Plan::Boards:
            // After the game each opens the leaderboard, once to fetch the boards and again to land on the own row,
            // and prints the own row's place on both boards.
            script << "autoplay\nsay over\nuntil Leave\nwait 10\nuntil-reachable Leave\ntap Leave\n"
                      "until OnlineMenu/Panel/Leaderboard\nwait 1\ntap OnlineMenu/Panel/Leaderboard\n"
                      "until Boards/Global/Navigate\nwait 2\ntap Back\nwait 1\ntap OnlineMenu/Panel/Leaderboard\n"
                      "wait 2\nown-row world\ntap Tabs/Country\nwait 2\nown-row country\n";
            return script.str();
    }
    // Once the last result has reached the server, the rank that the game shows.
    script << "autoplay\nsay over\nwait 10\nsay rank\nduel-rank\n";
    return script.str();
}

/// The rank that a fresh start of the game on `dataDir` reads back from the server at `port`.
std::string ServerRank(const std::string& drive, const std::filesystem::path& dataDir, unsigned short port) {
    const std::filesystem::path script = dataDir.parent_path() / (dataDir.filename().string() + ".rank.play");
    std::ofstream(script) << "wait 2\nduel-rank\n";
    Game game(drive,
              {"--real-time", "--data-dir", dataDir.string(), "--server", "http://127.0.0.1:" + std::to_string(port),
               script.string()},
              (dataDir.parent_path() / (dataDir.filename().string() + ".rank.log")).string());
    std::string rank;
    const auto until = Clock::now() + 30s;
    while (!game.Ended() && Clock::now() < until) {
        for (const std::string& line : game.Lines())
            rank = line;
        std::this_thread::sleep_for(20ms);
    }
    for (const std::string& line : game.Lines())
        rank = line;
    return rank;
}

/// A game's turn lines; with `mirrored`, as the other game would write them.
std::vector<std::string> TurnLines(const std::string& path, bool mirrored, bool withFirstTurns = false) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        constexpr std::size_t kTurnWords = 17;
        // The opening stones may still be landing when a game's first turn starts; the second turn's line holds the
        // opening and the first move.
        if (!withFirstTurns && word.size() == kTurnWords && word[1] == "1")
            continue;
        if (mirrored && word.size() == kTurnWords) {
            std::rotate(word.begin() + 2, word.begin() + 9, word.begin() + 16);
            word[16] = word[16] == "me" ? "opponent" : "me";
        }
        std::string joined;
        for (const std::string& each : word)
            joined += (joined.empty() ? "" : " ") + each;
        lines.push_back(joined);
    }
    return lines;
}

/// Whether any turn of the file began on another board than the first turn did: a game of moves, not of passed turns.
bool AnyMoveChangedTheBoard(const std::string& path) {
    std::set<std::string> boards;
    for (const std::string& line : TurnLines(path, false, true)) {
        std::istringstream words(line);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        if (word.size() != 17)
            continue;
        std::string board;
        for (auto each = word.begin() + 2; each != word.begin() + 16; ++each)
            board += " " + *each;
        boards.insert(board);
    }
    return boards.size() > 1;
}

/// Empty when the two agree on every turn both saw (all of them, when `whole`), else the first difference.
std::string CompareTurns(const std::string& a, const std::string& b, bool whole) {
    std::vector<std::string> mine = TurnLines(a, false);
    std::vector<std::string> theirs = TurnLines(b, true);
    if (mine.empty())
        return "no turn was recorded";
    std::size_t both = std::min(mine.size(), theirs.size());
    if (!whole) {
        // After a fault each game goes on alone: only the turns that both began before it are the same, and the last
        // of those may hold a move that the other game never heard of.
        const auto isTurn = [](const std::string& line) { return !line.ends_with(" over"); };
        const auto turnsOf = [&](std::vector<std::string>& lines) {
            lines.erase(std::ranges::find_if_not(lines, isTurn), lines.end());
        };
        turnsOf(mine);
        turnsOf(theirs);
        both = std::min(mine.size(), theirs.size());
        both = both > 0 ? both - 1 : 0;
    }
    for (std::size_t at = 0; at < both; ++at) {
        if (mine[at] != theirs[at])
            return "turn line " + std::to_string(at + 1) + " differs: A has \"" + mine[at] + "\", B mirrored \"" +
                   theirs[at] + "\"";
    }
    if (whole && mine.size() != theirs.size())
        return "A recorded " + std::to_string(mine.size()) + " lines and B " + std::to_string(theirs.size());
    return {};
}

std::size_t CountIn(const std::string& path, const std::string& text) {
    std::ifstream file(path);
    std::size_t count = 0;
    for (std::string line; std::getline(file, line);)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

/// "won X to Y" as the other side says it: "lost X to Y".
std::string Swapped(const std::string& result) {
    if (result.starts_with("won "))
        return "lost " + result.substr(4);
    if (result.starts_with("lost "))
        return "won " + result.substr(5);
    return result;
}

bool RunCase(const std::string& drive, unsigned short serverPort, const Case& each, int seed) {
    std::cout << each.name << std::endl;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("ulvaro-duel-" + std::to_string(getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FaultRelay relayA(serverPort);
    FaultRelay relayB(serverPort);
    relayA.SetDelay(each.delay, each.jitter);
    relayB.SetDelay(each.delay, each.jitter);
    const auto side = [&](const std::string& name, Plan plan, const FaultRelay& relay, int sideSeed) {
        const std::string script = (folder / (name + ".play")).string();
        std::ofstream(script) << Script((folder / (name + ".turns")).string(), plan);
        return std::vector<std::string>{"--log",
                                        "--real-time",
                                        kPace,
                                        "--seed",
                                        std::to_string(sideSeed),
                                        "--data-dir",
                                        (folder / name).string(),
                                        "--server",
                                        "http://127.0.0.1:" + std::to_string(relay.Port()),
                                        script};
    };
    const std::string logA = (folder / "a.log").string();
    const std::string logB = (folder / "b.log").string();
    const auto start = Clock::now();
    Game a(drive, side("a", each.planA, relayA, seed), logA);
    std::optional<Game> b;
    std::vector<std::string> resultsA;
    std::vector<std::string> resultsB;
    // The own rows' lines, "NAME at PLACE of TOTAL", world board first.
    std::vector<std::string> rowsA;
    std::vector<std::string> rowsB;
    const auto isOwnRow = [](const std::string& line) {
        return line.find(" at ") != std::string::npos && line.find(" of ") != std::string::npos;
    };
    // The rank that each game showed at its end, "RANK TIER SUB-RANK".
    std::string rankA;
    std::string rankB;
    bool rankNextA = false;
    bool rankNextB = false;
    std::vector<std::string> faults;
    std::optional<Clock::time_point> faultAt;
    std::optional<Clock::time_point> searchingAt;
    bool aWon = false;
    while (Clock::now() - start < kCaseDeadline) {
        for (const std::string& line : a.Lines()) {
            std::cout << "  A: " << line << std::endl;
            if (std::exchange(rankNextA, false))
                rankA = line;
            rankNextA = line == "said rank";
            if (isOwnRow(line))
                rowsA.push_back(line);
            if (line == "said searching")
                searchingAt = Clock::now();
            if (line.starts_with("won ") || line.starts_with("lost ")) {
                resultsA.push_back(line);
                aWon = aWon || line.starts_with("won ");
                if (faultAt)
                    std::cout << "  A's game ended "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *faultAt).count()
                              << " ms after the fault" << std::endl;
            }
        }
        // B searches a second after A, so that A's room is there to be found.
        if (!b && searchingAt && Clock::now() - *searchingAt > 1s)
            b.emplace(drive, side("b", each.planB, relayB, seed + 1), logB);
        if (b) {
            for (const std::string& line : b->Lines()) {
                std::cout << "  B: " << line << std::endl;
                if (std::exchange(rankNextB, false))
                    rankB = line;
                rankNextB = line == "said rank";
                if (isOwnRow(line))
                    rowsB.push_back(line);
                if (line.starts_with("won ") || line.starts_with("lost ") || line.starts_with("no contest "))
                    resultsB.push_back(line);
                if (line == "said versus" && each.lateStart) {
                    b->Signal(SIGSTOP);
                    std::this_thread::sleep_for(2s);
                    b->Signal(SIGCONT);
                } else if (line == "said cut") {
                    faultAt = Clock::now();
                    relayB.Cut();
                } else if (line == "said stall") {
                    faultAt = Clock::now();
                    relayB.Stall(true);
                } else if (line == "said quit") {
                    faultAt = faultAt.value_or(Clock::now());
                }
            }
        }
        const bool aEnded = a.Ended().has_value();
        if (aEnded && (each.planB == Plan::Forfeit || (b && b->Ended())))
            break;
        std::this_thread::sleep_for(20ms);
    }
    if (Clock::now() - start >= kCaseDeadline)
        faults.emplace_back("the case ran past its deadline");
    const std::optional<int> statusA = a.Ended();
    const std::optional<int> statusB = b ? b->Ended() : std::nullopt;
    if (b)
        b->Kill();
    a.Kill();
    if (statusA != 0)
        faults.emplace_back("A ended with status " + std::to_string(statusA.value_or(-1)));
    const auto played = [](Plan plan) {
        return plan == Plan::Play || plan == Plan::Idle || plan == Plan::Rematches || plan == Plan::Boards ||
               plan == Plan::RematchOnce || plan == Plan::RematchLate;
    };
    const bool whole = played(each.planB);
    if (whole) {
        if (statusB != 0)
            faults.emplace_back("B ended with status " + std::to_string(statusB.value_or(-1)));
        std::vector<std::string> swapped(resultsB.size());
        std::ranges::transform(resultsB, swapped.begin(), Swapped);
        if (resultsA.empty() || swapped != resultsA)
            faults.emplace_back("the two games saw different results");
        // Each game ends on the rank that the server holds for its player.
        for (const auto& [name, shown] : {std::pair{"a", rankA}, std::pair{"b", rankB}}) {
            if (shown.empty())
                continue;
            if (const std::string kept = ServerRank(drive, folder / name, serverPort); kept != shown)
                faults.push_back(std::string(name == std::string("a") ? "A" : "B") + " showed the rank " + shown +
                                 " where the server holds " + kept);
        }
    } else if (!aWon || resultsA.size() != 1) {
        faults.emplace_back("A did not win its one game");
    }
    if (each.planB == Plan::Cut || each.planB == Plan::Stall) {
        // The side whose link went must come to an end of its own: its game no contest, since it cannot know whose
        // fault it was, its rank as it was, its script played out. The other wins as against a departure.
        if (statusB != 0)
            faults.emplace_back("B ended with status " + std::to_string(statusB.value_or(-1)));
        if (resultsB.size() != 1 || !resultsB[0].starts_with("no contest "))
            faults.emplace_back("B's one game was not a no contest");
        if (CountIn(logB, "The link to the server dropped") == 0)
            faults.emplace_back("B never announced that its link dropped");
    }
    if (const std::string difference =
            CompareTurns((folder / "a.turns").string(), (folder / "b.turns").string(), whole);
        !difference.empty())
        faults.push_back(difference);
    if (each.planA == Plan::Boards) {
        // Both played a ranked game, so both stand on both boards, the winner first, whatever the loser's rank.
        const auto expect = [&](const char* side, const std::vector<std::string>& rows, bool won) {
            const std::string place = won ? " at 1 of 2" : " at 2 of 2";
            if (rows.size() != 2 || !rows[0].ends_with(place) || !rows[1].ends_with(place))
                faults.push_back(std::string(side) + " did not stand" + place + " on the world and the country board");
        };
        expect("A", rowsA, aWon);
        expect("B", rowsB, !aWon);
    }
    if (played(each.planA) && played(each.planB) && !AnyMoveChangedTheBoard((folder / "a.turns").string()))
        faults.emplace_back("no move changed the board: every turn passed unplayed");
    if (each.lateStart && CountIn(logA, "### Show waiting for opponent") == 0)
        faults.emplace_back("A never showed that it waited for its opponent");
    if ((each.planB == Plan::Cut || each.planB == Plan::Stall) && CountIn(logA, "The opponent disconnected") == 0)
        faults.emplace_back("A never announced the disconnect");
    if (each.planB == Plan::Forfeit && CountIn(logA, "The opponent forfeited") != 1)
        faults.emplace_back("A did not announce the forfeit once");
    if (each.planA == Plan::Rematches) {
        // Each game's first turn goes to the other side.
        std::vector<std::string> firstMovers;
        int game = 0;
        for (const std::string& line : TurnLines((folder / "a.turns").string(), false, true)) {
            if (line.starts_with(std::to_string(game + 1) + " ")) {
                ++game;
                firstMovers.push_back(line.substr(line.rfind(' ') + 1));
            }
        }
        if (firstMovers.size() != 3 || firstMovers[0] == firstMovers[1] || firstMovers[1] == firstMovers[2])
            faults.emplace_back("the first move did not alternate over three games");
    }
    for (const std::string& fault : faults)
        std::cout << "  fault: " << fault << std::endl;
    if (faults.empty()) {
        std::filesystem::remove_all(folder);
    } else {
        std::cout << "  the logs are kept in " << folder << std::endl;
    }
    return faults.empty();
}

std::string DriveBeside(const std::string& program) {
    return (std::filesystem::path(program).parent_path() / "ulvaro-drive").string();
}

long ResidentKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace

bool RunDuelCases(const std::string& program, unsigned short serverPort, const std::vector<std::string>& only) {
    const std::string drive = DriveBeside(program);
    std::vector<std::string> failed;
    int seed = 1;
    for (const Case& each : Cases()) {
        seed += 2;
        if (!only.empty() && std::ranges::find(only, each.name) == only.end())
            continue;
        if (!RunCase(drive, serverPort, each, seed))
            failed.push_back(each.name);
    }
    for (const std::string& name : failed)
        std::cout << "FAILED: " << name << std::endl;
    return failed.empty();
}

bool RunServerFault(const std::string& program, unsigned short serverPort, int serverPid, const std::string& serverLog,
                    bool killed, const std::function<std::optional<int>(std::chrono::milliseconds)>& waitForServer,
                    bool drainsToTheEnd) {
    const std::string drive = DriveBeside(program);
    std::cout << (killed           ? "a server killed under two running duels"
                  : drainsToTheEnd ? "a server stopped under two running duels that end in its drain"
                                   : "a server stopped under two running duels")
              << std::endl;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ulvaro-server-fault-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    struct Side {
        std::string name;
        std::optional<Game> game;
        std::optional<Clock::time_point> searchingAt;
        bool versus = false;
        bool rankNext = false;
        std::vector<std::string> ranks;
        std::vector<std::string> results;
        std::optional<int> status;
    };
    std::array<Side, 4> sides{Side{.name = "a1"}, Side{.name = "b1"}, Side{.name = "a2"}, Side{.name = "b2"}};
    const auto path = [&](const Side& side, const std::string& ending) {
        return (folder / (side.name + ending)).string();
    };
    const auto launch = [&](Side& side, int seed) {
        std::ofstream(path(side, ".play")) << SearchingScript(path(side, ".turns"))
                                           << "say versus\nuntil-game\nsay rank\nduel-rank\nautoplay\nsay over\n"
                                           // A duel that ended has its result to store.
                                           << (drainsToTheEnd ? "wait 10\n" : "wait 2\n") << "say rank\nduel-rank\n";
        side.game.emplace(
            drive,
            std::vector<std::string>{"--log", "--real-time", kPace, "--seed", std::to_string(seed), "--data-dir",
                                     path(side, ""), "--server", "http://127.0.0.1:" + std::to_string(serverPort),
                                     path(side, ".play")},
            path(side, ".log"));
    };
    const auto turns = [&](const Side& side) { return TurnLines(path(side, ".turns"), false, true).size(); };
    std::vector<std::string> faults;
    std::optional<Clock::time_point> signalled;
    std::optional<int> serverStatus;
    launch(sides[0], 501);
    const auto start = Clock::now();
    while (Clock::now() - start < kCaseDeadline) {
        for (std::size_t at = 0; at < sides.size(); ++at) {
            Side& side = sides[at];
            if (!side.game) {
                // Each second player searches a second after the first, and the second duel once the first has met.
                const Side& before = sides[at - 1];
                const bool due =
                    at % 2 == 1 ? before.searchingAt && Clock::now() - *before.searchingAt > 1s : before.versus;
                if (due)
                    launch(side, 501 + static_cast<int>(at));
                continue;
            }
            for (const std::string& line : side.game->Lines()) {
                std::cout << "  " << side.name << ": " << line << std::endl;
                if (line == "said searching")
                    side.searchingAt = Clock::now();
                else if (line == "said versus")
                    side.versus = true;
                else if (line == "said rank")
                    side.rankNext = true;
                else if (std::exchange(side.rankNext, false))
                    side.ranks.push_back(line);
                if (line.starts_with("won ") || line.starts_with("lost ") || line.starts_with("no contest "))
                    side.results.push_back(line);
            }
            if (!side.status)
                side.status = side.game->Ended();
        }
        // Both duels under way, a few turns into each: the server goes.
        if (!signalled && std::ranges::all_of(sides, [&](const Side& side) { return side.game && turns(side) >= 3; })) {
            signalled = Clock::now();
            std::cout << "  the server is sent " << (killed ? "SIGKILL" : "SIGTERM") << std::endl;
            kill(serverPid, killed ? SIGKILL : SIGTERM);
        }
        if (signalled && !serverStatus)
            serverStatus = waitForServer(0ms);
        if (std::ranges::all_of(sides, [](const Side& side) { return side.status.has_value(); }))
            break;
        std::this_thread::sleep_for(20ms);
    }
    if (!signalled)
        faults.emplace_back("the two duels never both got under way");
    if (signalled && !serverStatus)
        serverStatus = waitForServer(drainsToTheEnd ? 30s : 10s);
    for (std::size_t at = 0; drainsToTheEnd && at < sides.size(); ++at) {
        // Each duel played to its end, both games saw the same result, and the winner shows the rank that the
        // server raised: its game stored it before the server went.
        Side& side = sides[at];
        const Side& other = sides[at ^ 1];
        if (side.game)
            side.game->Kill();
        if (side.status != 0)
            faults.push_back(side.name + " ended with status " + std::to_string(side.status.value_or(-1)));
        if (side.results.size() != 1 || other.results.size() != 1 || Swapped(side.results[0]) != other.results[0] ||
            side.results[0].starts_with("no contest "))
            faults.push_back(side.name + "'s game did not end as its opponent's did");
        else if (side.ranks.size() != 2)
            faults.push_back(side.name + " printed no rank");
        else if (side.results[0].starts_with("won ") && std::stoi(side.ranks[1]) <= std::stoi(side.ranks[0]))
            faults.push_back(side.name + " won, and its rank stayed " + side.ranks[1]);
    }
    for (Side& side : sides) {
        if (drainsToTheEnd)
            break;
        if (side.game)
            side.game->Kill();
        if (side.status != 0)
            faults.push_back(side.name + " ended with status " + std::to_string(side.status.value_or(-1)));
        if (side.results.size() != 1 || !side.results[0].starts_with("no contest "))
            faults.push_back(side.name + "'s game was not one no contest");
        if (CountIn(path(side, ".log"), "The link to the server dropped") == 0)
            faults.push_back(side.name + " never announced that its link dropped");
        if (side.ranks.size() != 2 || side.ranks[0] != side.ranks[1])
            faults.push_back(side.name + "'s rank moved: " + (side.ranks.empty() ? "none" : side.ranks.front()) +
                             " became " + (side.ranks.size() < 2 ? "none" : side.ranks.back()));
    }
    if (drainsToTheEnd) {
        if (serverStatus != 0)
            faults.push_back("the stopped server ended with status " + std::to_string(serverStatus.value_or(-1)));
        if (CountIn(serverLog, "Stopping: every duel has ended") != 1 || CountIn(serverLog, ": no contest") != 0)
            faults.emplace_back("the server did not let both duels end");
    } else if (!killed) {
        // The stop let the duels play on for its few seconds, then ended the server with both duels no contest.
        if (serverStatus != 0)
            faults.push_back("the stopped server ended with status " + std::to_string(serverStatus.value_or(-1)));
        if (CountIn(serverLog, "Stopping: the duels that still run are no contest") != 1)
            faults.emplace_back("the server did not stop the duels that still ran");
        if (CountIn(serverLog, ": no contest") != 2)
            faults.emplace_back("the server did not report both duels as no contest");
    } else if (!serverStatus || *serverStatus != 128 + SIGKILL) {
        faults.push_back("the killed server ended with status " + std::to_string(serverStatus.value_or(-1)));
    }
    for (const std::string& fault : faults)
        std::cout << "  fault: " << fault << std::endl;
    if (faults.empty())
        std::filesystem::remove_all(folder);
    else
        std::cout << "  the logs are kept in " << folder << std::endl;
    return faults.empty();
}

bool RunDuelSoak(const std::string& program, unsigned short serverPort, int serverPid, int count) {
    const std::string drive = DriveBeside(program);
    const Case jittered{.name = "delayed duel", .delay = 100ms, .jitter = 100ms};
    // The store's page cache fills and the program's pages are touched for the first time over the first quarter of
    // the duels; what grows after that is kept per duel.
    const int warmUp = std::max(1, count / 4);
    long settled = -1;
    long highest = 0;
    int failures = 0;
    for (int duel = 0; duel < count; ++duel) {
        if (!RunCase(drive, serverPort, jittered, 1000 + 2 * duel))
            ++failures;
        const long resident = ResidentKiB(serverPid);
        std::cout << "  server resident " << resident << " KiB after duel " << duel + 1 << std::endl;
        if (duel + 1 == warmUp)
            settled = resident;
        if (duel + 1 > warmUp)
            highest = std::max(highest, resident);
    }
    // A few duels cannot tell growth from the warm-up itself: memory is judged over ten duels or more.
    constexpr int kJudgedFrom = 10;
    const bool flat = count < kJudgedFrom || settled <= 0 || highest <= settled + settled / 20;
    std::cout << failures << " of " << count << " duels failed; the server held " << settled
              << " KiB after warm-up and " << highest << " KiB at most later"
              << (count < kJudgedFrom ? ", not judged over so few duels" : "") << std::endl;
    return failures == 0 && flat;
}
