#pragma once

#include <string>

/// Plays one group of duels between a game process and a scripted opponent that speaks the room protocol itself, on
/// the server at `serverPort` (process `serverPid`, which logs to `serverLog`). The opponent plays a valid move, then
/// sends one forged input per duel; each case names what went wrong, and the server or the game must refuse it. Groups:
/// "records", "rules", "syncs", "flood".
bool RunForgedCases(const std::string& program, unsigned short serverPort, int serverPid, const std::string& serverLog,
                    const std::string& group);
