/*
 * Keeps two tables under one mutex: how many links each player holds, and the search that a duel
 * against a bot may follow. A search enters as waiting or as already ended, and leaves when an
 * opponent is found or a bot duel takes it. Changes to searches go to the shared record first,
 * where one is set, before the mutex is taken.
 */
#include "server/duels/Searches.h"

namespace Server {

void Searches::Linked(const std::string& player) {
    const std::scoped_lock lock(mutex);
    ++links[player];
}

void Searches::Unlinked(const std::string& player) {
    const std::scoped_lock lock(mutex);
    // Links are counted: of two, the first to go leaves 1 and the player still linked. The entry
    // must go at zero, since `IsLinked` tests only its presence.
    if (const auto found = links.find(player); found != links.end() && --found->second <= 0)
        links.erase(found);
}

void Searches::Waiting(const std::string& player, Clock::time_point now) {
    if (shared)
        shared->Keep(player, std::chrono::duration_cast<std::chrono::seconds>(kWaitKept), false);
    const std::scoped_lock lock(mutex);
    // A fresh search has `ended` at the clock's maximum, which marks it as waiting and keeps the
    // sweep below from dropping it.
    searches[player] = Search{};
    // The searches of those long gone are dropped now and then, so that the table stays small.
    if (searches.size() > 10'000)
        std::erase_if(searches, [&](const auto& each) { return each.second.ended < now - kBotWindow; });
}

void Searches::Matched(const std::string& player) {
    if (shared)
        shared->Forget(player);
    const std::scoped_lock lock(mutex);
    searches.erase(player);
}

void Searches::GaveUp(const std::string& player, Clock::time_point now) {
    if (shared)
        shared->Keep(player, kBotWindow, true);
    const std::scoped_lock lock(mutex);
    // Only a search that still waits gets an end; one that ended earlier keeps its time, so giving
    // up again cannot lengthen its window.
    if (const auto found = searches.find(player); found != searches.end() && found->second.ended > now)
        found->second.ended = now;
}

void Searches::Rematch(const std::string& player, Clock::time_point now) {
    if (shared)
        shared->Keep(player, kBotWindow, false);
    const std::scoped_lock lock(mutex);
    searches[player] = Search{.ended = now};
}

bool Searches::IsLinked(const std::string& player) const {
    const std::scoped_lock lock(mutex);
    return links.contains(player);
}

bool Searches::TakeForBot(const std::string& player, Clock::time_point now) {
    // Where the nodes share the searches, the shared record decides: the search may have waited on another node.
    const std::optional<bool> took = shared ? shared->Take(player) : std::nullopt;
    const std::scoped_lock lock(mutex);
    // A yes or a no from the shared record also clears the local entry, which could otherwise be
    // taken again once the shared record is out of reach.
    if (took) {
        searches.erase(player);
        return *took;
    }
    const auto found = searches.find(player);
    // A search that ended exactly 120 seconds ago still counts; one that ended 121 seconds ago
    // does not.
    if (found == searches.end() ||
        (found->second.ended != Clock::time_point::max() && now - found->second.ended > kBotWindow))
        return false;
    searches.erase(found);
    return true;
}

}  // namespace Server
