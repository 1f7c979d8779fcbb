#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace Server {

/// What the room service knows of each player that others may ask from another thread: whether they are linked to it,
/// and whether a search of theirs is waiting for an opponent or ended without one a moment ago. A search that ended
/// without an opponent is the one that a duel against a bot may follow, once.
class Searches {
public:
    using Clock = std::chrono::steady_clock;

    /// How long after its end a search without an opponent may still give a duel against a bot.
    static constexpr std::chrono::seconds kBotWindow{120};

    void Linked(const std::string& player);
    void Unlinked(const std::string& player);
    /// The player made a room by searching, and waits in it.
    void Waiting(const std::string& player, Clock::time_point now);
    /// The player's room is full: the search found an opponent.
    void Matched(const std::string& player);
    /// The player left the room of a search before anyone came.
    void GaveUp(const std::string& player, Clock::time_point now);
    /// The player's duel against a bot ended: the bot's rematch may follow, once, as a search that ended now would.
    void Rematch(const std::string& player, Clock::time_point now);

    bool IsLinked(const std::string& player) const;
    /// Whether the player has a search that waits, or that ended without an opponent within `kBotWindow`, and that
    /// no bot duel has followed yet; the search is then used up.
    bool TakeForBot(const std::string& player, Clock::time_point now);

private:
    struct Search {
        Clock::time_point ended = Clock::time_point::max();
    };

    mutable std::mutex mutex;
    std::map<std::string, int> links;
    std::map<std::string, Search> searches;
};

}  // namespace Server
