/*
 * Reads, checks and writes the realtime database's messages, along with the paths, queries and
 * written values inside them. Request::Read picks the body by "op", splits the path with ReadPath,
 * and passes a value to be written through CheckValue, so that path and value together stay within
 * one depth limit. CheckSegment is the shared rule for names, whether they come from a path, from
 * a key in a written value or from a child in an answer. Failures are thrown as `Invalid`, and the
 * Write functions expect structs that already keep these rules.
 */
#include "wire/Database.h"

namespace Wire::Database {

using Engine::JsonValue;

namespace {

// Room for 32 segments of 768 bytes, each with a slash: 32 * 769 = 24608 bytes, one more than the
// longest path needs. It caps the text before ReadPath splits it and applies the exact limits.
constexpr TextRule kPathText{.minLength = 0, .maxLength = kMaxDepth * (kMaxSegmentBytes + 1)};
constexpr TextRule kOp{.minLength = 1, .maxLength = 32, .letters = TextRule::Letters::Key};
constexpr TextRule kUid{.minLength = 1, .maxLength = 64, .letters = TextRule::Letters::Token};
constexpr TextRule kAction{.minLength = 1, .maxLength = 8, .letters = TextRule::Letters::LowerKey};

std::optional<Query> ReadQuery(const Fields& fields) {
    if (!fields.Has("query"))
        return std::nullopt;
    return Query::Read(fields.Object("query"));
}

/// A bound of a query: a plain value, never an object or an array.
std::optional<JsonValue> ReadBound(const Fields& fields, std::string_view name, Query::Order order) {
    if (!fields.Has(name))
        return std::nullopt;
    const JsonValue& bound = fields.Any(name);
    if (bound.IsObject() || bound.IsArray())
        throw Invalid(name, "not a plain value");
    // Keys are texts, so a number or a boolean could not be a bound among them.
    if (order == Query::Order::Key && !bound.IsText())
        throw Invalid(name, "not a key");
    // A text bound is held to a segment's length in all three orders, also where it is compared
    // with values and not with keys.
    if (bound.IsText())
        Check(name, bound.AsText(), TextRule{.maxLength = kMaxSegmentBytes});
    return bound;
}

}  // namespace

void CheckSegment(std::string_view field, std::string_view segment) {
    if (segment.empty())
        throw Invalid(field, "has an empty segment");
    Check(field, segment, TextRule{.minLength = 1, .maxLength = kMaxSegmentBytes});
    // ReadPath has already split at slashes, but keys of written values and of answers arrive
    // whole, so '/' has to be refused here too. Otherwise such a key would read as two segments
    // once written into a path.
    for (const char c : segment) {
        if (c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || c == '/' || c == 0x7f)
            throw Invalid(field, "has a segment with a character that a path may not hold");
    }
}

// Empty text is the root and gives an empty path. Any other text must have a name on both sides of
// each slash: "/a", "a//b" and "a/" all produce an empty segment, which CheckSegment refuses.
Path ReadPath(std::string_view text, std::string_view field) {
    Path path;
    if (text.empty())
        return path;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view segment =
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        CheckSegment(field, segment);
        // Tested before the segment is added, so 32 segments pass and the 33rd throws.
        if (path.size() == kMaxDepth)
            throw Invalid(field, "too deep");
        path.emplace_back(segment);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return path;
}

namespace {

// Ranks kinds for CompareValues. False and true get ranks of their own, so two booleans are
// ordered by rank alone; whole numbers and doubles share rank 3 and are compared by value. Objects
// and arrays share the last rank.
int ClassOf(const Engine::JsonValue& value) {
    using Kind = Engine::JsonValue::Kind;
    switch (value.GetKind()) {
        case Kind::Null: return 0;
        case Kind::Bool: return value.AsBool() ? 2 : 1;
        case Kind::Int:
        case Kind::Double: return 3;
        case Kind::Text: return 4;
        default: return 5;
    }
}

}  // namespace

int CompareValues(const Engine::JsonValue& a, const Engine::JsonValue& b) {
    const int x = ClassOf(a);
    const int y = ClassOf(b);
    if (x != y)
        return x < y ? -1 : 1;
    if (x == 3) {
        // Both sides are compared as doubles, so large whole numbers that round to the same double
        // tie.
        const double p = a.AsDouble();
        const double q = b.AsDouble();
        return p < q ? -1 : q < p ? 1 : 0;
    }
    // Texts are compared byte by byte, with no regard to language or numeric meaning: "10" comes
    // before "9", and "Z" before "a".
    if (x == 4)
        return a.AsText().compare(b.AsText()) < 0 ? -1 : a.AsText() == b.AsText() ? 0 : 1;
    return 0;
}

// The reverse of ReadPath, with the root written as "". The test for a slash looks at the text so
// far, which works because checked segments are not empty.
std::string WritePath(const Path& path) {
    std::string text;
    for (const std::string& segment : path) {
        if (!text.empty())
            text += '/';
        text += segment;
    }
    return text;
}

// Compares whole segments, not text, so "ab" is not below "a". The root is empty and therefore
// holds every path, itself included.
bool IsAtOrBelow(const Path& inner, const Path& outer) {
    if (inner.size() < outer.size())
        return false;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}

// `depth` is the number of segments above this value. Callers start with the length of the path
// written to, so below a path of 31 segments {"a":1} passes, while {"a":{"b":1}} throws at the
// inner object, at depth 32. The limit also bounds the recursion. Array items count as a level but
// have no keys to check.
void CheckValue(const JsonValue& value, std::size_t depth) {
    if (value.IsArray()) {
        if (depth >= kMaxDepth)
            throw Invalid("value", "too deep");
        for (const JsonValue& item : value.AsArray())
            CheckValue(item, depth + 1);
        return;
    }
    if (!value.IsObject())
        return;
    const auto& members = value.AsObject();
    // The placeholder must be recognised before the keys are checked, because the dot in ".sv"
    // would fail CheckSegment. With a second member beside it the object is taken as an ordinary
    // one and refused for that dot. It is exempt from the depth limit, as it stands for a plain
    // number.
    if (members.size() == 1 && members.front().first == kServerValue) {
        if (!members.front().second.IsText() || members.front().second.AsText() != kTimestamp)
            throw Invalid("value", "names an unknown server value");
        return;
    }
    if (depth >= kMaxDepth)
        throw Invalid("value", "too deep");
    for (const auto& [key, member] : members) {
        CheckSegment("value", key);
        CheckValue(member, depth + 1);
    }
}

// The order is read first because ReadBound needs it to judge the bounds.
Query Query::Read(const JsonValue& value) {
    const Fields fields(value, "query");
    Query query;
    const std::string order = fields.Text("orderBy", kOp);
    if (order == "child") {
        query.orderBy = Order::Child;
        query.child = ReadPath(fields.Text("child", kPathText), "query.child");
        // An empty path would name the ordered item itself, which is what the order "value" is
        // for.
        if (query.child.empty())
            throw Invalid("query.child", "empty");
    } else if (order == "value") {
        query.orderBy = Order::Value;
    } else if (order == "key") {
        query.orderBy = Order::Key;
    } else {
        throw Invalid("query.orderBy", "unknown");
    }
    query.startAt = ReadBound(fields, "startAt", query.orderBy);
    query.endAt = ReadBound(fields, "endAt", query.orderBy);
    query.equalTo = ReadBound(fields, "equalTo", query.orderBy);
    // These test whether a bound is present, not what it holds, so a bound of false or 0 counts as
    // given.
    if (query.equalTo && (query.startAt || query.endAt))
        throw Invalid("query.equalTo", "given with startAt or endAt");
    if (fields.Has("limitToFirst"))
        query.limitToFirst = fields.Whole("limitToFirst", 1, kMaxLimit);
    if (fields.Has("limitToLast")) {
        if (query.limitToFirst)
            throw Invalid("query.limitToLast", "given with limitToFirst");
        query.limitToLast = fields.Whole("limitToLast", 1, kMaxLimit);
    }
    return query;
}

// Writes just the members that are set, under the names that Query::Read looks for. `child` goes
// out for the child order alone, so one left over under another order is dropped.
JsonValue Query::Write() const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("orderBy", orderBy == Order::Child ? "child" : orderBy == Order::Value ? "value" : "key");
    if (orderBy == Order::Child)
        out.Set("child", WritePath(child));
    if (startAt)
        out.Set("startAt", *startAt);
    if (endAt)
        out.Set("endAt", *endAt);
    if (equalTo)
        out.Set("equalTo", *equalTo);
    if (limitToFirst)
        out.Set("limitToFirst", *limitToFirst);
    if (limitToLast)
        out.Set("limitToLast", *limitToLast);
    return out;
}

Request Request::Read(const JsonValue& message) {
    const Fields fields(message);
    const std::string op = fields.Text("op", kOp);
    // Unlisten is a placeholder for the body; each branch below replaces it or throws.
    Request request{.body = Unlisten{}, .id = fields.RequestId()};
    // Called by the branches that have a path, so that sign-in and "unlisten" do not require the
    // field.
    const auto path = [&] { return ReadPath(fields.Text("path", kPathText)); };
    if (op == "signInAnonymously") {
        request.body = SignInAnonymously{.deviceKey = fields.Text("deviceKey", kDeviceKey)};
    } else if (op == "get") {
        request.body = Get{.path = path(), .query = ReadQuery(fields)};
    } else if (op == "set") {
        Set set{.path = path(), .value = fields.Any("value")};
        // The check starts at the path's own length, since the value will hang below it.
        CheckValue(set.value, set.path.size());
        request.body = std::move(set);
    } else if (op == "remove") {
        request.body = Remove{.path = path()};
    } else if (op == "listen") {
        request.body =
            Listen{.lid = fields.Whole("lid", 0, kMaxListenerId), .path = path(), .query = ReadQuery(fields)};
    } else if (op == "unlisten") {
        request.body = Unlisten{.lid = fields.Whole("lid", 0, kMaxListenerId)};
    } else if (op == "onDisconnect") {
        const std::string action = fields.Text("action", kAction);
        // For "remove" the value is left at its default, and a "value" in the message is not
        // looked at.
        OnDisconnect on{.remove = action == "remove", .path = path()};
        if (action == "set") {
            on.value = fields.Any("value");
            CheckValue(on.value, on.path.size());
        } else if (action != "remove") {
            throw Invalid("action", "unknown");
        }
        request.body = std::move(on);
    } else if (op == "cancelOnDisconnect") {
        request.body = CancelOnDisconnect{.path = path()};
    } else {
        throw Invalid("op", "unknown");
    }
    return request;
}

std::string_view Request::Op() const {
    // Indexed by the variant's position, so the names must keep the order of the alternatives in
    // RequestBody: Get is second there and "get" second here. An alternative put in the middle of
    // one list and not the other would shift the names after it.
    static constexpr std::string_view kOps[] = {
        "signInAnonymously", "get", "set", "remove", "listen", "unlisten", "onDisconnect", "cancelOnDisconnect"};
    return kOps[body.index()];
}

JsonValue Request::Write() const {
    JsonValue out = JsonValue::MakeObject();
    out.Set("op", Op());
    if (id)
        out.Set("id", *id);
    const auto query = [&](const std::optional<Query>& q) {
        if (q)
            out.Set("query", q->Write());
    };
    // Each alternative needs a branch here. A new one without it would still compile, and would be
    // sent with its "op" and "id" but none of its members.
    std::visit(
        [&](const auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, SignInAnonymously>) {
                out.Set("deviceKey", body.deviceKey);
            } else if constexpr (std::is_same_v<T, Get>) {
                out.Set("path", WritePath(body.path));
                query(body.query);
            } else if constexpr (std::is_same_v<T, Set>) {
                out.Set("path", WritePath(body.path));
                out.Set("value", body.value);
            } else if constexpr (std::is_same_v<T, Remove> || std::is_same_v<T, CancelOnDisconnect>) {
                out.Set("path", WritePath(body.path));
            } else if constexpr (std::is_same_v<T, Listen>) {
                out.Set("lid", body.lid);
                out.Set("path", WritePath(body.path));
                query(body.query);
            } else if constexpr (std::is_same_v<T, Unlisten>) {
                out.Set("lid", body.lid);
            } else if constexpr (std::is_same_v<T, OnDisconnect>) {
                out.Set("action", body.remove ? "remove" : "set");
                out.Set("path", WritePath(body.path));
                if (!body.remove)
                    out.Set("value", body.value);
            }
        },
        body);
    return out;
}

Answer Answer::Read(const JsonValue& message) {
    const Fields fields(message);
    const std::string ev = fields.Text("ev", kOp);
    Answer answer{.body = Ok{}, .id = fields.RequestId()};
    if (ev == "signedIn") {
        answer.body = SignedIn{.uid = fields.Text("uid", kUid)};
    } else if (ev == "ok") {
        answer.body = Ok{};
    } else if (ev == "value") {
        Value value;
        if (fields.Has("lid"))
            value.lid = fields.Whole("lid", 0, kMaxListenerId);
        // A value needs a listener's `lid` or a request's id, or the receiver could not tell what
        // it answers.
        if (!value.lid && !answer.id)
            throw Invalid("lid", "absent, and so is the id");
        if (fields.Has("children")) {
            const JsonValue& children = fields.Any("children");
            if (!children.IsArray())
                throw Invalid("children", "not a list of pairs");
            // Created before the loop so that an empty list stays an empty result, distinct from
            // an answer without "children".
            value.children.emplace();
            for (const JsonValue& pair : children.AsArray()) {
                // Children come as pairs, such as [["b",1],["a",2]], so that their order is
                // explicit; it is kept as received.
                if (!pair.IsArray() || pair.AsArray().size() != 2 || !pair.AsArray()[0].IsText())
                    throw Invalid("children", "not a list of pairs");
                CheckSegment("children", pair.AsArray()[0].AsText());
                value.children->emplace_back(pair.AsArray()[0].AsText(), pair.AsArray()[1]);
            }
        } else {
            value.value = fields.Any("value");
        }
        answer.body = std::move(value);
    } else if (ev == "error") {
        answer.body = Error{.op = fields.Text("op", {.maxLength = 32}),
                            .code = fields.Code(),
                            .message = fields.Text("message", {.maxLength = 256})};
    } else {
        throw Invalid("ev", "not a message of the database");
    }
    return answer;
}

}  // namespace Wire::Database
