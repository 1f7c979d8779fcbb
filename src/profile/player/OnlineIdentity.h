#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Tracked;
}

/// The player's online identity as the rank screens, the rank manager and the name editor see it: the duel rank and
/// the username kept on the server. The online layer provides it; with nothing provided, nothing is confirmed and no
/// rank or name changes.
///
/// Every answer comes later on the main thread, never inside the call.
struct OnlineIdentity {
    virtual ~OnlineIdentity() = default;

    /// The server has confirmed who the player is, so the rank and name below are the stored ones.
    virtual bool IsConfirmed() const = 0;
    /// The connection to the server is up.
    virtual bool IsConnected() const = 0;
    /// The stored duel rank and the best one ever held, cut to 32 bits.
    virtual int StoredRank() const = 0;
    virtual int StoredMaxRank() const = 0;
    /// The name of the player's own duel identity, if it has one yet.
    virtual std::optional<std::string> Username() const = 0;

    /// Stores the rank at once; `whenStored` runs once the server holds it, and never when the upload fails.
    virtual void UpdateRank(int rank, std::function<void()> whenStored) = 0;
    /// Stores the name; the server checks it again and may refuse it, which leaves the old name everywhere.
    virtual void UpdateUsername(const std::string& username) = 0;
    /// Asks whether a name is free: `answer(name, available)`, or no answer when the server cannot be reached.
    virtual void CheckUsername(const std::string& username,
                               std::function<void(const std::string& name, bool available)> answer) = 0;
    /// Runs `listener` whenever the identity changes (confirmed, renamed, re-ranked), until `owner` is gone.
    virtual void AddIdentityUpdatedListener(const Engine::Tracked& owner, std::function<void()> listener) = 0;
};
