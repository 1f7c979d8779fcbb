#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class Prize;
class Profile;

/// One side's part of the results.
struct PlayerGameResult {
    Engine::Ref<Profile> profile;
    /// Both are counted across all the rounds of a game.
    int movesMade = 0;
    int powerupsUsed = 0;
    int score = 0;
    float rankValue = 0;
    int rank = 0;
};

/// How a game ended. Copies share the prizes.
struct GameResults {
    bool IsWinner(Engine::Ref<Profile> profile) const { return winner.profile == profile; }
    bool IsLoser(Engine::Ref<Profile> profile) const;
    /// An empty entry for a profile that did not play.
    PlayerGameResult GetPlayerGameResult(Engine::Ref<Profile> profile) const;
    /// Whom the local player faced.
    Engine::Ref<Profile> GetOpponentProfile() const;
    /// The winner's lead over the best loser.
    int GetMinScoreDifference() const;

    std::string gameId;
    int startingPlayer = 0;
    PlayerGameResult winner;
    std::vector<PlayerGameResult> losers;
    bool isForfeited = false;
    /// Nobody won: the game was cut by a fault that was neither side's, and counts for nobody. Then the winner's entry
    /// and the losers' are empty.
    bool isNoContest = false;
    std::optional<PlayerGameResult> forfeiter;
    int numberOfTurns = 0;
    float timeTaken = 0;
    /// Filled by the listeners that prepare results.
    std::vector<std::shared_ptr<Prize>> prizes;
};
