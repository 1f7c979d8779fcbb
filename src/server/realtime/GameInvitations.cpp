#include "server/realtime/GameInvitations.h"

#include <algorithm>
#include <unordered_set>

namespace Server {

bool GameInvitations::Invitation::Invites(const std::string& player) const {
    return std::ranges::find(guests, player) != guests.end();
}

void GameInvitations::Invite(const std::string& gameId, Invitation invitation) {
    const auto [at, made] = invitations.insert_or_assign(gameId, std::move(invitation));
    if (!made)
        return;
    order.push_back(gameId);
    // Ids forgotten already are dropped from the front on the way.
    while (invitations.size() > kMaxKept || (!order.empty() && !invitations.contains(order.front()))) {
        invitations.erase(order.front());
        order.pop_front();
    }
}

void GameInvitations::Forget(const std::string& gameId, const std::string& maker) {
    const auto found = invitations.find(gameId);
    if (found != invitations.end() && found->second.maker == maker)
        invitations.erase(found);
    while (!order.empty() && !invitations.contains(order.front()))
        order.pop_front();
    // Ids forgotten behind one that stays are dropped now and then, so that the order stays as small as what it orders.
    if (order.size() > 2 * invitations.size() + 1024) {
        std::unordered_set<std::string> seen;
        std::erase_if(order,
                      [&](const std::string& id) { return !invitations.contains(id) || !seen.insert(id).second; });
    }
}

const GameInvitations::Invitation* GameInvitations::Find(const std::string& gameId) const {
    const auto found = invitations.find(gameId);
    return found == invitations.end() ? nullptr : &found->second;
}

}  // namespace Server
