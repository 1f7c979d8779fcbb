#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Plays whole online duels between two game processes through the server, one fault relay each, as a table of
/// cases; each case names what went wrong, and the first turn where the two games disagree. `only` picks cases by
/// name; none runs them all.
bool RunDuelCases(const std::string& program, unsigned short serverPort, const std::vector<std::string>& only);

/// Plays `count` plain duels with delay and jitter one after another, all of which must stay in step; between them it
/// reads the resident memory of the server `serverPid`. Fails when that grows by more than 5% after the first tenth.
bool RunDuelSoak(const std::string& program, unsigned short serverPort, int serverPid, int count);

/// Two duels between four game processes get under way on the server `serverPid` (port `serverPort`, its log in
/// `serverLog`), which is then killed (SIGKILL) or stopped (SIGTERM, with a short drain). Every game must end its duel
/// as no contest with its rank as it was; a stopped server must say both duels were no contest and end cleanly.
/// `waitForServer` reaps the server within the time given, and tells how it ended. With `drainsToTheEnd`, the stop's
/// drain is long enough for both duels to end: each game must see its duel's result, and each winner the rank that it
/// won, stored before the server went.
bool RunServerFault(const std::string& program, unsigned short serverPort, int serverPid, const std::string& serverLog,
                    bool killed, const std::function<std::optional<int>(std::chrono::milliseconds)>& waitForServer,
                    bool drainsToTheEnd = false);
