#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Backend.h"

namespace Engine {

/// The account that the game services signed in. The server auth code is a secret: nothing logs or shows it.
struct GameServicesUser {
    std::string accountId;
    std::string displayName;
    std::string serverAuthCode;
};

/// A commit that built on an older version than the newest: the services keep it until a later commit resolves it.
struct SavedGameConflict {
    std::string id;
    std::int64_t baseVersion = 0;
    std::string description;
    std::int64_t playedMilliseconds = 0;
    std::int64_t modifiedAt = 0;
};

/// What an open of a saved game tells. A save that was never written has the empty description.
struct SavedGameMetadata {
    std::string fileName;
    bool isOpen = false;
    std::int64_t playedMilliseconds = 0;
    std::string description;
    /// Empty where the save has no cover.
    std::string coverImageUrl;
    /// The version that a commit after this open builds on.
    std::int64_t version = 0;
    /// Milliseconds since 1970 of the commit that made this version, or 0 where unknown.
    std::int64_t modifiedAt = 0;
    /// The version that the installation which made this one had last seen.
    std::int64_t baseVersion = 0;
    std::vector<SavedGameConflict> conflicts;
};

struct SavedGameUpdate {
    std::int64_t playedMilliseconds = 0;
    std::string description;
    /// PNG bytes, or empty for none.
    std::string coverPng;
    /// The conflict copies that this commit settles, by id.
    std::vector<std::string> resolves;
};

/// What a commit came to: the newest version now, and whether the commit was kept only as a conflict copy, having
/// built on a version that was no longer the newest.
struct SavedGameCommitted {
    std::int64_t version = 0;
    bool conflict = false;
};

/// The platform's game services: a signed-in player, server auth codes, achievements and saved games. Each answer
/// comes on the main thread, never inside the call.
class GameServices {
public:
    template <class T>
    using Done = std::function<void(const BackendResult<T>&)>;

    virtual ~GameServices() = default;

    /// Signs the player in; the platform may ask the player first.
    virtual void Authenticate(Done<GameServicesUser> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// The user's name, or empty before a sign-in.
    virtual std::string UserName() const = 0;
    /// The code that the last sign-in or request gave, or empty.
    virtual std::string CurrentServerAuthCode() const = 0;
    /// Signs in again for a fresh code.
    virtual void RequestServerAuthCode(Done<std::string> done) = 0;
    /// Whether the achievement is unlocked once the report is in.
    virtual void ReportAchievement(const std::string& id, double percent, Done<bool> done) = 0;
    /// Opens a saved game: its newest version, with the conflict copies kept beside it.
    virtual void OpenSavedGame(const std::string& name, Done<SavedGameMetadata> done) = 0;
    virtual void ReadSavedGame(const SavedGameMetadata& game, Done<std::string> done) = 0;
    virtual void CommitSavedGame(const SavedGameMetadata& game, const SavedGameUpdate& update, const std::string& bytes,
                                 Done<SavedGameCommitted> done) = 0;
    /// The PNG bytes of a saved game's cover; fails for an address that is not the game services' own.
    virtual void FetchCover(const std::string& url, Done<std::string> done) = 0;
};

}  // namespace Engine
