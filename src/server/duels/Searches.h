#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Server {

/// Where the nodes that share one Redis keep their players' searches, so that a duel against a bot may be asked through
/// another node than the one whose room the search waited in.
class SharedSearches {
public:
    virtual ~SharedSearches() = default;
    /// Keeps the player's search for `time`: one that waits, or that ended without an opponent. `whereKept` alone
    /// changes one that is kept already. Sent without waiting for the answer.
    virtual void Keep(const std::string& player, std::chrono::seconds time, bool whereKept) = 0;
    /// The search is over: it found an opponent. Sent without waiting for the answer.
    virtual void Forget(const std::string& player) = 0;
    /// Takes the player's search where one is kept, and says whether there was one; none where the record cannot be
    /// reached just now. May wait for it.
    virtual std::optional<bool> Take(const std::string& player) = 0;
};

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

    /// Keeps every search where the nodes share them too, which then decides what a bot duel may follow; null for none.
    /// This node's own record stands in while the shared one cannot be reached.
    void ShareThrough(SharedSearches* value) { shared = value; }

    bool IsLinked(const std::string& player) const;
    /// Whether the player has a search that waits, or that ended without an opponent within `kBotWindow`, and that
    /// no bot duel has followed yet; the search is then used up.
    bool TakeForBot(const std::string& player, Clock::time_point now);

private:
    struct Search {
        Clock::time_point ended = Clock::time_point::max();
    };

    /// How long a search that waits is kept where the nodes share them: past it, a node that ended holds none.
    static constexpr std::chrono::hours kWaitKept{1};

    SharedSearches* shared = nullptr;
    mutable std::mutex mutex;
    std::map<std::string, int> links;
    std::map<std::string, Search> searches;
};

}  // namespace Server
