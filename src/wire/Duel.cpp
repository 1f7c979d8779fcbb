/*
 * Reads one duel action from JSON: an envelope that names a provider and a record type, with the
 * record's own fields in an object inside. ReadAction takes the type from the envelope, and
 * ReadRecord uses it to choose which struct to fill. The checks cover form, not the rules of play,
 * so an index or a count may have any 64-bit value and whoever uses the action must check its
 * range.
 */
#include "wire/Duel.h"

#include <limits>

namespace Wire::Duel {

namespace {

using Engine::JsonValue;

// The full range of the type, passed to `Whole` where a number must be whole but is otherwise left
// unjudged.
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr TextRule kTypeRule{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Key};
constexpr TextRule kIdRule{.maxLength = 64};
/// More than any stack or row holds, so that the referee, not the reader, names what is wrong.
constexpr std::size_t kMaxEntries = 16;

// A member that is missing or null reads as an empty list, the same as []. A present one must be
// an array of at most 16 whole numbers; its length is not compared with a row's, so callers cannot
// count on a fixed size.
std::vector<std::int64_t> Wholes(const JsonValue& record, std::string_view name) {
    const JsonValue* member = record.Find(name);
    if (!member || member->IsNull())
        return {};
    if (!member->IsArray())
        throw Invalid(name, "not an array");
    if (member->AsArray().size() > kMaxEntries)
        throw Invalid(name, "too many entries");
    std::vector<std::int64_t> values;
    for (const JsonValue& item : member->AsArray()) {
        if (item.GetKind() != JsonValue::Kind::Int)
            throw Invalid(name, "holds an entry that is not a whole number");
        values.push_back(item.AsInt());
    }
    return values;
}

Record ReadRecord(const std::string& type, const JsonValue& record) {
    const Fields fields(record, "aI");
    if (type == "RemoteMoveAction")
        return Move{.moveIndex = fields.Whole("mI", kLeast, kMost),
                    .playerIndex = fields.Whole("pI", kLeast, kMost),
                    .slotIndex = fields.Whole("sI", kLeast, kMost)};
    if (type == "RemotePowerupAction")
        return PowerupUse{.powerupId = fields.Text("pId", kIdRule),
                          .playerIndex = fields.Whole("pIx", kLeast, kMost),
                          .slotIndex = fields.Whole("sI", kLeast, kMost)};
    // Missing and null both mean no powerups, as in Wholes; `Texts` is called just for a member
    // that holds something.
    if (type == "RemoteDrawPowerupAction")
        return Draw{.powerups = fields.Has("p") && !record.Find("p")->IsNull() ? fields.Texts("p", kMaxEntries, kIdRule)
                                                                               : std::vector<std::string>{}};
    if (type == "SlotPopulateAction")
        return Populate{.player1Slots = Wholes(record, "p1Ss"),
                        .player1Store = fields.Whole("p1Se", kLeast, kMost),
                        .player2Slots = Wholes(record, "p2Ss"),
                        .player2Store = fields.Whole("p2Se", kLeast, kMost)};
    // This type carries no data, so whatever its object holds is ignored.
    if (type == "RemoteForfeitAction")
        return Forfeit{};
    if (type == "RemoteGameOverRankAction")
        return GameOverRank{.rank = fields.Whole("r", kLeast, kMost)};
    if (type == "RemoteRematchRequestAction")
        return RematchRequest{};
    // The error names "aIT" because the type in the envelope is at fault, not the record.
    throw Invalid("aIT", "names no duel record");
}

}  // namespace

Action ReadAction(const JsonValue& content) {
    const Fields envelope(content, "action");
    const std::string type = envelope.Text("aIT", kTypeRule);
    return {.provider = envelope.Text("p", kIdRule), .record = ReadRecord(type, envelope.Object("aI"))};
}

// Unlike ReadAction this does not throw: content that is no text or is longer than the limit gives
// an empty string, the same result as an empty id.
std::string ReadSyncId(const JsonValue& content) {
    if (!content.IsText() || content.AsText().size() > kMaxSyncIdBytes)
        return {};
    return content.AsText();
}

}  // namespace Wire::Duel
