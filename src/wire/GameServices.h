#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "wire/Fields.h"

/// The game services' messages: signing an account in, server auth codes, achievements and saved games. Read with
/// `Read`, which checks every field and throws `Invalid`, and written with `Write`; the game and the server read each
/// other's messages with the same checks. Refusals are the backend's `ErrorReply`.
namespace Wire::GameServices {

inline constexpr TextRule kAccountSecret{.minLength = 43, .maxLength = 43, .letters = TextRule::Letters::Token};
inline constexpr TextRule kAccountId{.minLength = 16, .maxLength = 16, .letters = TextRule::Letters::UpperHex};
inline constexpr TextRule kDisplayName{.minLength = 1, .maxLength = 64};
inline constexpr TextRule kToken{.minLength = 43, .maxLength = 43, .letters = TextRule::Letters::Token};
inline constexpr TextRule kAuthCode{.minLength = 43, .maxLength = 43, .letters = TextRule::Letters::Token};
/// A saved game's description: the device marker of the game, or blanks.
inline constexpr TextRule kDescription{.minLength = 0, .maxLength = 256};
/// A cover's address on the game-services server: /covers/, 32 small hexadecimal letters, .png.
inline constexpr TextRule kCoverPath{.minLength = 0, .maxLength = 64};
inline constexpr std::size_t kMaxSaveBytes = std::size_t{2} << 20;
/// Within the server's 4 MiB body once both are in base64.
inline constexpr std::size_t kMaxCoverBytes = std::size_t{768} << 10;
/// The longest play time a save may claim: a thousand years.
inline constexpr std::int64_t kMaxPlayedMilliseconds = 1000LL * 365 * 24 * 3600 * 1000;

/// Throws `Invalid` unless `id` is an achievement's id: 1 to 64 of A-Z, a-z, 0-9, '_', '.' and '-'.
void CheckAchievementId(std::string_view id);
/// Throws `Invalid` unless `name` is a saved game's name: 1 to 64 of A-Z, a-z, 0-9 and '_'.
void CheckSaveName(std::string_view name);
/// Throws `Invalid` unless `path` is the empty text or a cover's address.
void CheckCoverPath(std::string_view path);

/// Signs an account in by its secret; the account is made at first use with the name given.
struct SignInRequest {
    std::string accountSecret;
    std::string displayName;

    static SignInRequest Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct SignInReply {
    std::string accountId;
    std::string displayName;
    /// The bearer of every later request; a secret that nothing logs.
    std::string token;

    static SignInReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// A one-time code that another service may exchange for the account; a secret that nothing logs.
struct AuthCodeReply {
    std::string code;

    static AuthCodeReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct AchievementReport {
    std::int64_t percent = 100;

    static AchievementReport Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct AchievementReply {
    bool unlocked = false;

    static AchievementReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// A commit that built on an older version than the newest, kept on the server until a later commit of the same save
/// names it as resolved.
struct SavedGameConflict {
    /// 16 capital hexadecimal letters.
    std::string id;
    /// The version that its installation had last seen.
    std::int64_t baseVersion = 0;
    std::string description;
    std::int64_t playedMilliseconds = 0;
    std::int64_t modifiedAt = 0;

    static SavedGameConflict Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

inline constexpr TextRule kConflictId{.minLength = 16, .maxLength = 16, .letters = TextRule::Letters::UpperHex};
/// The most conflict copies that one save keeps, and so the most that an open lists or a commit resolves.
inline constexpr std::size_t kMaxConflicts = 8;

/// What an open of a saved game tells. A save that was never written has version 0 and the empty description.
struct SavedGameMetadata {
    std::string name;
    std::int64_t version = 0;
    std::string description;
    std::int64_t playedMilliseconds = 0;
    /// Empty, or the cover's path on the same server.
    std::string coverPath;
    /// Milliseconds since 1970 of the last commit.
    std::int64_t modifiedAt = 0;
    /// The version that the commit which made this one had built on: the one its installation had last seen.
    std::int64_t baseVersion = 0;
    /// The conflict copies kept beside it, oldest first.
    std::vector<SavedGameConflict> conflicts;

    static SavedGameMetadata Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// A commit of a saved game: its metadata, an optional PNG cover and the bytes. The version it builds on goes in the
/// request's `If-Match` header.
struct SavedGameCommit {
    std::int64_t playedMilliseconds = 0;
    std::string description;
    /// PNG bytes, or empty for none.
    std::string cover;
    std::string data;
    /// Conflict copies of this save that the commit settles: the server drops them once the commit is the newest.
    std::vector<std::string> resolves;

    static SavedGameCommit Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct SavedGameCommitReply {
    std::int64_t version = 0;
    /// The commit built on a version that was no longer the newest, and is kept beside it as a conflict copy until a
    /// later commit names it as resolved.
    bool conflict = false;
    /// The conflict copy's id, where it made one.
    std::string conflictId;

    static SavedGameCommitReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

}  // namespace Wire::GameServices
