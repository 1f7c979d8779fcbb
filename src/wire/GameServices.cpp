/*
 * Converts the game services' messages between JSON and plain structs, and checks names, ids and
 * cover paths. Each Read lays a Fields over the message, pulls the members out under the header's
 * rules and throws `Invalid` at the first that fails, so a caller gets a whole struct or none.
 * Write does the reverse without checking, so a value out of bounds is refused only when the other
 * side reads it. Member names and limits must therefore stay the same in both directions. Saved
 * games add nested conflict copies and base64 for their binary parts.
 */
#include "wire/GameServices.h"

#include <algorithm>

#include "wire/Base64.h"

namespace Wire::GameServices {

using Engine::JsonValue;

namespace {

constexpr std::string_view kCoverFolder = "/covers/";
constexpr std::string_view kCoverEnd = ".png";
constexpr std::size_t kCoverNameLength = 32;

// Shared by the id and name checks: letters, digits and '_' pass for both, and `extra` lists what
// one caller allows besides. Since only ASCII can pass, the 64 bytes counted here are also 64
// characters.
void CheckName(std::string_view field, std::string_view name, std::string_view extra) {
    if (name.empty() || name.size() > 64)
        throw Invalid(field, "must be 1 to 64 characters long");
    const auto allowed = [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
               extra.find(c) != std::string_view::npos;
    };
    if (!std::ranges::all_of(name, allowed))
        throw Invalid(field, "holds a character it may not");
}

}  // namespace

void CheckAchievementId(std::string_view id) {
    CheckName("achievement", id, ".-");
}

// With no extra characters, "slot_1" passes and "slot-1" does not, though CheckAchievementId would
// take the latter.
void CheckSaveName(std::string_view name) {
    CheckName("name", name, "");
}

void CheckCoverPath(std::string_view path) {
    // Empty stands for a save without a cover, so it must pass before the shape is tested.
    if (path.empty())
        return;
    // A full address is 8 + 32 + 4 = 44 bytes long. The exact length leaves no room for anything
    // between the name and the ending.
    const bool shaped = path.size() == kCoverFolder.size() + kCoverNameLength + kCoverEnd.size() &&
                        path.starts_with(kCoverFolder) && path.ends_with(kCoverEnd);
    const std::string_view name = path.substr(kCoverFolder.size(), kCoverNameLength);
    if (!shaped || !std::ranges::all_of(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        throw Invalid("coverUrl", "not a cover's address");
}

SignInRequest SignInRequest::Read(const JsonValue& message) {
    const Fields fields(message);
    return {.accountSecret = fields.Text("accountSecret", kAccountSecret),
            .displayName = fields.Text("displayName", kDisplayName)};
}

JsonValue SignInRequest::Write() const {
    return JsonValue::MakeObject({{"accountSecret", accountSecret}, {"displayName", displayName}});
}

SignInReply SignInReply::Read(const JsonValue& message) {
    const Fields fields(message);
    return {.accountId = fields.Text("accountId", kAccountId),
            .displayName = fields.Text("displayName", kDisplayName),
            .token = fields.Text("token", kToken)};
}

JsonValue SignInReply::Write() const {
    return JsonValue::MakeObject({{"accountId", accountId}, {"displayName", displayName}, {"token", token}});
}

// This "code" is a text under kAuthCode, not the number that Fields::Code reads from a failed
// request.
AuthCodeReply AuthCodeReply::Read(const JsonValue& message) {
    return {.code = Fields(message).Text("code", kAuthCode)};
}

JsonValue AuthCodeReply::Write() const {
    return JsonValue::MakeObject({{"code", code}});
}

// Both ends count, so 0 and 100 are valid; the member is required, and the struct's default of 100
// never fills in for a missing one.
AchievementReport AchievementReport::Read(const JsonValue& message) {
    return {.percent = Fields(message).Whole("percent", 0, 100)};
}

JsonValue AchievementReport::Write() const {
    return JsonValue::MakeObject({{"percent", percent}});
}

// A reply without the member reads as not unlocked.
AchievementReply AchievementReply::Read(const JsonValue& message) {
    return {.unlocked = Fields(message).Flag("unlocked", false)};
}

JsonValue AchievementReply::Write() const {
    return JsonValue::MakeObject({{"unlocked", unlocked}});
}

SavedGameConflict SavedGameConflict::Read(const JsonValue& message) {
    // The other prefix makes an error read "conflict.id" instead of "message.id", which tells a
    // bad copy from a bad save.
    const Fields fields(message, "conflict");
    return {.id = fields.Text("id", kConflictId),
            .baseVersion = fields.Whole("baseVersion", 0, INT64_MAX),
            .description = fields.Text("description", kDescription),
            .playedMilliseconds = fields.Whole("playedMilliseconds", 0, kMaxPlayedMilliseconds),
            .modifiedAt = fields.Whole("modifiedAt", 0, INT64_MAX)};
}

JsonValue SavedGameConflict::Write() const {
    return JsonValue::MakeObject({{"id", id},
                                  {"baseVersion", baseVersion},
                                  {"description", description},
                                  {"playedMilliseconds", playedMilliseconds},
                                  {"modifiedAt", modifiedAt}});
}

SavedGameMetadata SavedGameMetadata::Read(const JsonValue& message) {
    const Fields fields(message);
    // The version has to be known before baseVersion is read below, as it is that member's upper
    // bound: with version 5, a base of 0 to 5 passes and 6 throws.
    SavedGameMetadata metadata{.name = fields.Text("name", {.maxLength = 64}),
                               .version = fields.Whole("version", 0, INT64_MAX),
                               .description = fields.Text("description", kDescription),
                               .playedMilliseconds = fields.Whole("playedMilliseconds", 0, kMaxPlayedMilliseconds),
                               .coverPath = fields.Text("coverUrl", kCoverPath),
                               .modifiedAt = fields.Whole("modifiedAt", 0, INT64_MAX)};
    // The text rule above only caps the length; this call refuses an empty name and letters
    // outside the key set.
    CheckSaveName(metadata.name);
    CheckCoverPath(metadata.coverPath);
    // An older server tells neither.
    if (fields.Has("baseVersion"))
        metadata.baseVersion = fields.Whole("baseVersion", 0, metadata.version);
    // Without the member the list stays empty, the same as for an empty array.
    if (fields.Has("conflicts")) {
        const JsonValue& conflicts = fields.Any("conflicts");
        // The limit is spelled out in the error text, so a change of kMaxConflicts must change the
        // text too.
        if (!conflicts.IsArray() || conflicts.AsArray().size() > kMaxConflicts)
            throw Invalid("message.conflicts", "not an array of at most 8 copies");
        for (const JsonValue& conflict : conflicts.AsArray())
            metadata.conflicts.push_back(SavedGameConflict::Read(conflict));
    }
    return metadata;
}

// Writes baseVersion and conflicts even when they are 0 and empty, although Read can do without
// them.
JsonValue SavedGameMetadata::Write() const {
    JsonValue message = JsonValue::MakeObject({{"name", name},
                                               {"version", version},
                                               {"description", description},
                                               {"playedMilliseconds", playedMilliseconds},
                                               {"coverUrl", coverPath},
                                               {"modifiedAt", modifiedAt},
                                               {"baseVersion", baseVersion}});
    JsonValue copies = JsonValue::MakeArray({});
    for (const SavedGameConflict& conflict : conflicts)
        copies.Push(conflict.Write());
    message.Set("conflicts", std::move(copies));
    return message;
}

SavedGameCommit SavedGameCommit::Read(const JsonValue& message) {
    const Fields fields(message);
    // Caps each encoded text at 4 MiB, before decoding. A full save of 2,097,152 bytes takes
    // 2,796,204 letters in base64, so it fits; the tighter limits on the decoded bytes are handed
    // to DecodeBase64.
    const TextRule base64{.maxLength = std::size_t{4} << 20, .letters = TextRule::Letters::Printable};
    SavedGameCommit commit{.playedMilliseconds = fields.Whole("playedMilliseconds", 0, kMaxPlayedMilliseconds),
                           .description = fields.Text("description", kDescription),
                           .cover = {},
                           .data = DecodeBase64("message.data", fields.Text("data", base64), kMaxSaveBytes)};
    // An absent or null cover leaves the field empty, which means none.
    if (const auto cover = fields.OptionalText("cover", base64))
        commit.cover = DecodeBase64("message.cover", *cover, kMaxCoverBytes);
    // Only a missing member means that nothing is resolved; a null throws, because Has finds it
    // and Texts wants an array.
    if (fields.Has("resolves"))
        commit.resolves = fields.Texts("resolves", kMaxConflicts, kConflictId);
    return commit;
}

JsonValue SavedGameCommit::Write() const {
    JsonValue message = JsonValue::MakeObject(
        {{"playedMilliseconds", playedMilliseconds}, {"description", description}, {"data", EncodeBase64(data)}});
    // Cover and resolves are left out when empty, which Read takes as none.
    if (!cover.empty())
        message.Set("cover", EncodeBase64(cover));
    if (!resolves.empty()) {
        JsonValue ids = JsonValue::MakeArray({});
        for (const std::string& id : resolves)
            ids.Push(id);
        message.Set("resolves", std::move(ids));
    }
    return message;
}

SavedGameCommitReply SavedGameCommitReply::Read(const JsonValue& message) {
    const Fields fields(message);
    // The version starts at 1 because a commit has been made, whereas the metadata of a save never
    // written may say 0.
    SavedGameCommitReply reply{
        .version = fields.Whole("version", 1, INT64_MAX), .conflict = fields.Flag("conflict", false), .conflictId = {}};
    // The id is looked at only when the reply reports a conflict; otherwise it is ignored, even if
    // malformed. A conflict without an id still reads, with conflictId empty.
    if (reply.conflict && fields.Has("conflictId"))
        reply.conflictId = fields.Text("conflictId", kConflictId);
    return reply;
}

JsonValue SavedGameCommitReply::Write() const {
    JsonValue message = JsonValue::MakeObject({{"version", version}, {"conflict", conflict}});
    // Depends on the id alone, not on `conflict`. An id sent with `conflict` false is dropped by
    // Read.
    if (!conflictId.empty())
        message.Set("conflictId", conflictId);
    return message;
}

}  // namespace Wire::GameServices
