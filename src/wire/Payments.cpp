/*
 * Converts the payment service's messages between JSON and structs, and checks that a text message
 * names its place in its charge. Lists are read through Array, which bounds them before their
 * entries are read, each through a Fields of its own. A missing reply is kept apart from an empty
 * one in both directions, since it means that no answer comes. Write checks nothing; the limits
 * are applied by the side that reads.
 */
#include "wire/Payments.h"

#include <charconv>

namespace Wire::Payments {

using Engine::JsonValue;

namespace {

// Tests the shape of a kind only, so a kind that this code has never heard of still reads.
inline constexpr TextRule kKind{.minLength = 1, .maxLength = 16, .letters = TextRule::Letters::LowerKey};

// Takes a plain decimal that fills the whole text. "07", "0", "+1", "3x", the empty text and a
// number too large for an int are all refused. A minus sign does parse, so the caller has to check
// the range.
int ReadCount(std::string_view text, std::string_view field) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || text.front() == '0' || error != std::errc() || end != text.data() + text.size())
        throw Invalid(field, "must name its place in the charge");
    return number;
}

// Returns a reference into the JSON message, not a copy, so it stays valid in a loop for as long
// as the message does. `where` is the full path for errors, as Fields::Name is private.
const JsonValue::Items& Array(const Fields& fields, std::string_view name, std::size_t maxCount,
                              std::string_view where) {
    const JsonValue& member = fields.Any(name);
    if (!member.IsArray())
        throw Invalid(where, "not an array");
    if (member.AsArray().size() > maxCount)
        throw Invalid(where, "too many entries");
    return member.AsArray();
}

// Writes nullopt as an explicit null, which ReadReply turns back into nullopt.
JsonValue OptionalText(const std::optional<std::string>& text) {
    return text ? JsonValue(*text) : JsonValue(nullptr);
}

/// Absent or null: the service never answers.
std::optional<std::string> ReadReply(const Fields& fields) {
    if (!fields.Has("reply") || fields.Any("reply").IsNull())
        return std::nullopt;
    // An empty text fits kSmsReply and counts as an answer, distinct from nullopt.
    return fields.Text("reply", kSmsReply);
}

}  // namespace

void CheckSmsMessage(std::string_view message) {
    Check("message.message", message, kSmsMessage);
    if (!message.starts_with(kMessagePrefix))
        throw Invalid("message.message", "must name its place in the charge");
    const std::string_view place = message.substr(kMessagePrefix.size());
    // Splits at the first bar. In "1|2|3" the second part is "2|3", which ReadCount refuses
    // because it does not end after the number.
    const std::size_t bar = place.find('|');
    if (bar == std::string_view::npos)
        throw Invalid("message.message", "must name its place in the charge");
    const int sent = ReadCount(place.substr(0, bar), "message.message");
    const int total = ReadCount(place.substr(bar + 1), "message.message");
    // Refuses negative numbers as well: a negative total is always below a `sent` of at least 1.
    // "2|3" passes, while "3|2" and "1|1000" throw.
    if (sent < 1 || sent > total || total > kMaxMessagesInCharge)
        throw Invalid("message.message", "must name its place in the charge");
}

SmsCodeList SmsCodeList::Read(const JsonValue& message) {
    const Fields fields(message);
    SmsCodeList list;
    for (const JsonValue& each : Array(fields, "codes", kMaxCodes, "message.codes")) {
        // The path has no index, so an error tells which member is bad but not in which entry.
        const Fields code(each, "message.codes[]");
        // Entries are kept in the order sent, and amounts or codes that repeat are not refused. A
        // price must be at least 1, while a ledger entry may have 0.
        list.codes.push_back({.amount = code.Whole("amount", 1, kMaxAmount), .code = code.Text("code", kSmsCode)});
    }
    return list;
}

JsonValue SmsCodeList::Write() const {
    JsonValue::Items items;
    items.reserve(codes.size());
    for (const SmsCode& each : codes)
        items.push_back(JsonValue::MakeObject({{"amount", each.amount}, {"code", each.code}}));
    return JsonValue::MakeObject({{"codes", JsonValue::MakeArray(std::move(items))}});
}

SmsRequest SmsRequest::Read(const JsonValue& message) {
    const Fields fields(message);
    SmsRequest request{.code = fields.Text("code", kSmsCode), .message = fields.Text("message", kSmsMessage)};
    // The text rule alone would take any printable message of 1 to 64 bytes; this adds the demand
    // for prefix and place.
    CheckSmsMessage(request.message);
    return request;
}

JsonValue SmsRequest::Write() const {
    return JsonValue::MakeObject({{"code", code}, {"message", message}});
}

SmsReply SmsReply::Read(const JsonValue& message) {
    const Fields fields(message);
    return {.reply = ReadReply(fields), .afterSeconds = fields.Whole("afterSeconds", 0, kMaxAfterSeconds)};
}

JsonValue SmsReply::Write() const {
    return JsonValue::MakeObject({{"reply", OptionalText(reply)}, {"afterSeconds", afterSeconds}});
}

Ledger Ledger::Read(const JsonValue& message) {
    const Fields fields(message);
    // The sum is taken as sent and not compared with the entries' amounts.
    Ledger ledger{.entries = {}, .charged = fields.Whole("charged", 0, INT64_MAX)};
    for (const JsonValue& each : Array(fields, "entries", kMaxLedgerEntries, "message.entries")) {
        const Fields entry(each, "message.entries[]");
        // Code and message keep only the maximum lengths of a request. Their minimum falls to 0
        // and the letters to Printable, so an entry without a code or message reads, and a message
        // need not name a place.
        ledger.entries.push_back({.kind = entry.Text("kind", kKind),
                                  .code = entry.Text("code", {.maxLength = kSmsCode.maxLength}),
                                  .amount = entry.Whole("amount", 0, kMaxAmount),
                                  .message = entry.Text("message", {.maxLength = kSmsMessage.maxLength}),
                                  .reply = ReadReply(entry),
                                  .charged = entry.Flag("charged", false)});
    }
    return ledger;
}

JsonValue Ledger::Write() const {
    JsonValue::Items items;
    items.reserve(entries.size());
    for (const LedgerEntry& each : entries) {
        // Every member is written for each entry, with empty texts and a null reply included, so
        // all entries have the same shape.
        items.push_back(JsonValue::MakeObject({{"kind", each.kind},
                                               {"code", each.code},
                                               {"amount", each.amount},
                                               {"message", each.message},
                                               {"reply", OptionalText(each.reply)},
                                               {"charged", each.charged}}));
    }
    return JsonValue::MakeObject({{"entries", JsonValue::MakeArray(std::move(items))}, {"charged", charged}});
}

}  // namespace Wire::Payments
