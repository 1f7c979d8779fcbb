#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace Server {

/// Who may join a game made by id. A game id is only a name that its maker chose: anyone can name the same id, make a
/// room for it first, or read it from the lobby once it is declared. So the lobby's declaration of a game is what
/// counts: it names the player who made the game's room and the players invited to it, all by their accounts, and the
/// room service lets only those players into that one room.
///
/// Kept by the room service and written by the database's lobby, both on the network thread.
class GameInvitations {
public:
    struct Invitation {
        /// The account whose room of that id is the game.
        std::string maker;
        std::vector<std::string> guests;

        bool Invites(const std::string& player) const;
    };

    /// The game of this id is the maker's room, and these players are the ones to join it. A later declaration of the
    /// same id replaces an earlier one.
    void Invite(const std::string& gameId, Invitation invitation);
    /// The room of this id that the maker made is gone.
    void Forget(const std::string& gameId, const std::string& maker);
    /// The declaration of the id, or null where none was made.
    const Invitation* Find(const std::string& gameId) const;

    std::size_t Size() const { return invitations.size(); }

    /// Declarations kept at most; past it the oldest go first.
    static constexpr std::size_t kMaxKept = 100'000;

private:
    std::unordered_map<std::string, Invitation> invitations;
    std::deque<std::string> order;
};

}  // namespace Server
