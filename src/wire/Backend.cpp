/*
 * Turns the backend's messages into JSON and back. A Read wraps the message in Fields, which takes
 * out each field by name under a rule, and adds the checks that span several fields or the keys of
 * an object. The matching Write uses the same field names and spellings, so the two must change
 * together. KeptValueText and ReadKeptValues form a similar pair for plain text: one puts a key
 * and its value into a refusal's reason, and the other finds them again.
 */
#include "wire/Backend.h"

#include <charconv>

namespace Wire::Backend {

using Engine::JsonValue;

namespace {

std::string_view NameOf(Permission permission) {
    return permission == Permission::Public ? "Public" : "Private";
}

// The match is exact and uses the spellings that NameOf writes, so "public" in small letters is
// refused, as is a value that is not a text.
Permission ReadPermission(const Engine::JsonValue& value, std::string_view field) {
    if (value.IsText() && value.AsText() == "Public")
        return Permission::Public;
    if (value.IsText() && value.AsText() == "Private")
        return Permission::Private;
    throw Invalid(field, "not Public or Private");
}

JsonValue TextsOf(const std::vector<std::string>& texts) {
    JsonValue::Items items(texts.begin(), texts.end());
    return JsonValue::MakeArray(std::move(items));
}

/// An object of keys to texts, each key and value checked.
std::map<std::string, std::string> ReadTextMap(const JsonValue& object, std::string_view field,
                                               const TextRule& valueRule) {
    const Fields fields(object, field);
    // The count is checked before the loop, so an object with too many entries is refused before
    // its entries are checked or copied.
    if (object.AsObject().size() > kMaxKeys)
        throw Invalid(field, "too many entries");
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : object.AsObject()) {
        // The value rule covers only the value, so the key needs a check of its own.
        Check(field, key, kDataKey);
        texts[key] = fields.Text(key, valueRule);
    }
    return texts;
}

}  // namespace

LoginRequest LoginRequest::Read(const JsonValue& message) {
    const Fields fields(message);
    LoginRequest request;
    request.deviceId = fields.OptionalText("deviceId", kDeviceId).value_or("");
    request.customId = fields.OptionalText("customId", kDeviceId).value_or("");
    // Equal emptiness means that both ids are missing or both are given, and either case is
    // refused.
    if (request.deviceId.empty() == request.customId.empty())
        throw Invalid("message", "needs deviceId or customId");
    request.createAccount = fields.Flag("createAccount", true);
    request.wantUserData = fields.Flag("wantUserData", true);
    return request;
}

JsonValue LoginRequest::Write() const {
    JsonValue message = JsonValue::MakeObject();
    // An empty id is left out rather than written, as it would be shorter than the 16 characters
    // that kDeviceId asks for.
    if (!deviceId.empty())
        message.Set("deviceId", deviceId);
    if (!customId.empty())
        message.Set("customId", customId);
    message.Set("createAccount", createAccount);
    message.Set("wantUserData", wantUserData);
    return message;
}

LoginReply LoginReply::Read(const JsonValue& message) {
    const Fields fields(message);
    LoginReply reply{.playerId = fields.Text("playerId", kPlayerId),
                     .token = fields.Text("token", kToken),
                     .newlyCreated = fields.Flag("newlyCreated", false),
                     .userData = {}};
    // The user data is optional in a reply: without it the map stays empty, while the player id
    // and the token have been read by now.
    if (!fields.Has("userData"))
        return reply;
    const JsonValue& data = fields.Object("userData");
    if (data.AsObject().size() > kMaxKeys)
        throw Invalid("message.userData", "too many entries");
    const Fields records(data, "message.userData");
    for (const auto& [key, record] : data.AsObject()) {
        // The key is checked before it is built into the path of the nested fields, so a key that
        // breaks the rule never becomes part of that path.
        Check("message.userData", key, kDataKey);
        const Fields recordFields(records.Object(key), "message.userData." + key);
        reply.userData[key] = {.value = recordFields.Text("value", kDataValue),
                               .permission = ReadPermission(recordFields.Any("permission"), "permission")};
    }
    return reply;
}

// The token is written out in full, so the resulting JSON is as secret as the token and must be
// kept out of logs too.
JsonValue LoginReply::Write() const {
    JsonValue data = JsonValue::MakeObject();
    for (const auto& [key, record] : userData) {
        data.Set(key, JsonValue::MakeObject({{"value", record.value}, {"permission", NameOf(record.permission)}}));
    }
    return JsonValue::MakeObject(
        {{"playerId", playerId}, {"token", token}, {"newlyCreated", newlyCreated}, {"userData", std::move(data)}});
}

TitleDataRequest TitleDataRequest::Read(const JsonValue& message) {
    return {.keys = Fields(message).Texts("keys", kMaxKeys, kDataKey)};
}

JsonValue TitleDataRequest::Write() const {
    return JsonValue::MakeObject({{"keys", TextsOf(keys)}});
}

TitleDataReply TitleDataReply::Read(const JsonValue& message) {
    return {.data = ReadTextMap(Fields(message).Object("data"), "message.data", kDataValue)};
}

JsonValue TitleDataReply::Write() const {
    return JsonValue::MakeObject({{"data", ToJson(data)}});
}

UserDataUpdate UserDataUpdate::Read(const JsonValue& message) {
    const Fields fields(message);
    const JsonValue& data = fields.Object("data");
    if (data.AsObject().size() > kMaxKeys)
        throw Invalid("message.data", "too many entries");
    const Fields values(data, "message.data");
    UserDataUpdate update;
    for (const auto& [key, value] : data.AsObject()) {
        Check("message.data", key, kDataKey);
        // The key enters the map even when there is no text for it, so a key sent without a value
        // stays distinct from a key that was not sent.
        update.data[key] = values.OptionalText(key, kDataValue);
    }
    // A missing permission stays unset instead of becoming Private, so the reader can tell that
    // the update does not mention it.
    if (fields.Has("permission"))
        update.permission = ReadPermission(fields.Any("permission"), "message.permission");
    return update;
}

JsonValue UserDataUpdate::Write() const {
    JsonValue values = JsonValue::MakeObject();
    // A key without a value is written with an empty JsonValue. Leaving it out would drop the key
    // from the update.
    for (const auto& [key, value] : data)
        values.Set(key, value ? JsonValue(*value) : JsonValue());
    JsonValue message = JsonValue::MakeObject({{"data", std::move(values)}});
    if (permission)
        message.Set("permission", NameOf(*permission));
    return message;
}

UserDataUpdateReply UserDataUpdateReply::Read(const JsonValue& message) {
    return {.dataVersion = Fields(message).Whole("dataVersion", 0, INT64_MAX)};
}

JsonValue UserDataUpdateReply::Write() const {
    return JsonValue::MakeObject({{"dataVersion", dataVersion}});
}

UserDataGet UserDataGet::Read(const JsonValue& message) {
    const Fields fields(message);
    return {.playerId = fields.Text("playerId", kPlayerId), .keys = fields.Texts("keys", kMaxKeys, kDataKey)};
}

JsonValue UserDataGet::Write() const {
    return JsonValue::MakeObject({{"playerId", playerId}, {"keys", TextsOf(keys)}});
}

UserDataGetReply UserDataGetReply::Read(const JsonValue& message) {
    return {.data = ReadTextMap(Fields(message).Object("data"), "message.data", kDataValue)};
}

JsonValue UserDataGetReply::Write() const {
    return JsonValue::MakeObject({{"data", ToJson(data)}});
}

CloudScriptRequest CloudScriptRequest::Read(const JsonValue& message) {
    // Only the form of the name is checked here, not whether such a function exists.
    return {.functionName = Fields(message).Text("functionName", kFunctionName)};
}

JsonValue CloudScriptRequest::Write() const {
    return JsonValue::MakeObject({{"functionName", functionName}});
}

ServerTimeReply ServerTimeReply::Read(const JsonValue& message) {
    // Present times in milliseconds do not fit in 32 bits, so the range runs to the top of 64
    // bits; a negative time is refused.
    return {.result = Fields(message).Whole("result", 0, INT64_MAX)};
}

JsonValue ServerTimeReply::Write() const {
    return JsonValue::MakeObject({{"result", result}});
}

// Counts the UTF-16 units straight from the UTF-8 bytes. Continuation bytes, 10xxxxxx in binary,
// add nothing, and a lead byte of 0xF0 or more adds two, since its character needs a surrogate
// pair. Thus "é", two bytes, is one unit, and an emoji of four bytes is two: sixteen of those make
// 32 and pass, and a seventeenth is refused.
void CheckUsername(const std::string& username, std::string_view field) {
    std::size_t units = 0;
    for (const char c : username) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0U) != 0x80U)
            units += byte >= 0xF0U ? 2 : 1;
    }
    if (units < 1 || units > kMaxUsernameUnits)
        throw Invalid(std::string(field), "must be 1 to 32 characters long");
    // A well-formed name of 32 units takes at most 96 bytes, three for each unit. The byte limit
    // catches what the count does not see, such as a long run of continuation bytes.
    Check(field, username, {.maxLength = kMaxUsernameBytes});
    if (username.find_first_of("<>") != std::string::npos)
        throw Invalid(std::string(field), "holds a character it may not");
}

namespace {

// The writer and the reader share this text. A game and a server built with different wordings
// would find no values in each other's reasons.
constexpr std::string_view kKeptValueMiddle = " is the server's, which holds ";

}  // namespace

std::string KeptValueText(std::string_view key, std::int64_t held) {
    return std::string(key) + std::string(kKeptValueMiddle) + std::to_string(held);
}

// From "rank is the server's, which holds 12; wins is the server's, which holds 7" this gives rank
// 12 and wins 7. A reason without the middle text gives an empty map, and a key named twice keeps
// its last readable value.
std::map<std::string, std::int64_t> ReadKeptValues(std::string_view reason) {
    std::map<std::string, std::int64_t> values;
    for (std::size_t at = reason.find(kKeptValueMiddle); at != std::string_view::npos;
         at = reason.find(kKeptValueMiddle, at + kKeptValueMiddle.size())) {
        // The key runs back from the middle to the start, a blank or the "; " before it.
        const std::string_view before = reason.substr(0, at);
        const std::size_t blank = before.find_last_of(" ;");
        const std::string_view key = blank == std::string_view::npos ? before : before.substr(blank + 1);
        const char* begin = reason.data() + at + kKeptValueMiddle.size();
        const char* end = reason.data() + reason.size();
        std::int64_t held = 0;
        // from_chars needs no terminating zero, which a string_view does not promise, and stops at
        // the first character that is not part of the number, such as the ";" before the next
        // entry. A number too large for 64 bits reports an error, so its key is left out.
        const auto [stop, error] = std::from_chars(begin, end, held);
        if (!key.empty() && error == std::errc() && stop != begin)
            values[std::string(key)] = held;
    }
    return values;
}

UsernameCheck UsernameCheck::Read(const JsonValue& message) {
    // This first read makes sure of a text within the byte limit; the count of units and the ban
    // on markup come from CheckUsername.
    UsernameCheck check{.username = Fields(message).Text("username", {.maxLength = kMaxUsernameBytes})};
    CheckUsername(check.username, "message.username");
    return check;
}

JsonValue UsernameCheck::Write() const {
    return JsonValue::MakeObject({{"username", username}});
}

UsernameCheckReply UsernameCheckReply::Read(const JsonValue& message) {
    // A reply that lacks the flag reads as not available, so a name is taken to be free only when
    // the reply says so.
    return {.available = Fields(message).Flag("available", false)};
}

JsonValue UsernameCheckReply::Write() const {
    return JsonValue::MakeObject({{"available", available}});
}

PlayerEvent PlayerEvent::Read(const JsonValue& message) {
    const Fields fields(message);
    PlayerEvent event{.eventName = fields.Text("eventName", kEventName), .body = fields.Object("body")};
    // The size is that of the body written out as JSON, so keys, quotes and nested objects all
    // count towards the limit of 8 << 10, which is 8192 bytes.
    if (event.body.Dump().size() > kMaxEventBody)
        throw Invalid("message.body", "too long");
    return event;
}

JsonValue PlayerEvent::Write() const {
    return JsonValue::MakeObject({{"eventName", eventName}, {"body", body}});
}

ErrorReply ErrorReply::Read(const JsonValue& message) {
    const Fields fields(message);
    // The upper bound keeps the number well within an int, so the cast from 64 bits loses nothing.
    return {.code = static_cast<int>(fields.Whole("code", 0, 99999)), .error = fields.Text("error", {})};
}

JsonValue ErrorReply::Write() const {
    return JsonValue::MakeObject({{"code", code}, {"error", error}});
}

}  // namespace Wire::Backend
