/*
 * Turns a room filter written as text into lists of conditions, and tests a room's properties
 * against them. Conditions joined by AND form one alternative, and ';' separates alternatives.
 * Reader goes down from Filter through Alternative to Condition, Number and Quoted; they share one
 * position, which each leaves just behind what it has read. The first thing that does not fit
 * throws a FilterError, so no half-read filter comes out. Matches judges a single alternative, and
 * going through them is left to its caller.
 */
#include "server/realtime/LobbyFilter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Server {

namespace {

/// Reads one filter left to right. Every token is checked where it stands; nothing is skipped or guessed.
class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}

    LobbyFilter Filter() {
        LobbyFilter filter;
        SkipSpaces();
        // An empty or blank filter gives no alternatives at all, not one that is empty.
        if (AtEnd())
            return filter;
        // Runs across the whole filter, not per alternative: two alternatives of eight clauses use
        // up the limit.
        std::size_t conditions = 0;
        while (true) {
            if (filter.alternatives.size() == LobbyFilter::kMaxAlternatives)
                Fail("more than 8 alternatives");
            filter.alternatives.push_back(Alternative(conditions));
            SkipSpaces();
            if (AtEnd())
                return filter;
            if (text[at] != ';')
                Fail("expected AND, ';' or the end");
            // Another alternative must follow, so a filter that ends in ';' fails in Condition for
            // want of a column.
            ++at;
        }
    }

private:
    std::vector<RoomCondition> Alternative(std::size_t& conditions) {
        std::vector<RoomCondition> alternative;
        while (true) {
            // Counted before the clause is read, so the 17th fails without being looked at.
            if (++conditions > LobbyFilter::kMaxConditions)
                Fail("more than 16 clauses");
            alternative.push_back(Condition());
            SkipSpaces();
            if (!Keyword("AND"))
                return alternative;
        }
    }

    RoomCondition Condition() {
        SkipSpaces();
        RoomCondition condition;
        if (AtEnd() || text[at] != 'C')
            Fail("expected a column C0 to C9");
        ++at;
        if (AtEnd() || text[at] < '0' || text[at] > '9')
            Fail("expected a column C0 to C9");
        condition.column = text[at] - '0';
        ++at;
        // Without this "C10" would be taken for column C1 with a stray 0 behind it. A space or an
        // operator may follow the digit, but no letter, digit, '_' or '.'.
        if (!AtEnd() && IsWordLetter(text[at]))
            Fail("expected a column C0 to C9");
        SkipSpaces();
        // The AND between the two bounds is consumed here, so Alternative sees only the one after
        // them: "C0 BETWEEN 1 AND 5 AND C1=2" is two clauses. The bounds are not put in order, and
        // "BETWEEN 5 AND 1" holds for no number.
        if (Keyword("BETWEEN")) {
            condition.test = RoomCondition::Test::Between;
            condition.low = Number();
            SkipSpaces();
            if (!Keyword("AND"))
                Fail("expected AND in BETWEEN");
            condition.high = Number();
            return condition;
        }
        if (AtEnd())
            Fail("expected >, <, = or BETWEEN");
        const char op = text[at];
        if (op != '>' && op != '<' && op != '=')
            Fail("expected >, <, = or BETWEEN");
        // Operators are one character long: in "C0>=5" the '=' is left for Number, which fails on
        // it.
        ++at;
        SkipSpaces();
        // Text can only be tested for equality; after '>' or '<' a quote reaches Number and fails.
        if (op == '=' && !AtEnd() && text[at] == '\'') {
            condition.test = RoomCondition::Test::TextEquals;
            condition.text = Quoted();
            return condition;
        }
        condition.test = op == '>'   ? RoomCondition::Test::Above
                         : op == '<' ? RoomCondition::Test::Below
                                     : RoomCondition::Test::Equals;
        condition.low = Number();
        return condition;
    }

    // Checks the form itself before converting: digits are needed on both sides of a point and
    // after an 'e', so ".5", "5." and "inf" all fail, while "-1.5e3" gives -1500.
    double Number() {
        SkipSpaces();
        const std::size_t start = at;
        if (!AtEnd() && (text[at] == '-' || text[at] == '+'))
            ++at;
        const std::size_t digits = at;
        while (!AtEnd() && IsDigit(text[at]))
            ++at;
        if (at == digits)
            Fail("expected a number");
        if (!AtEnd() && text[at] == '.') {
            ++at;
            const std::size_t fraction = at;
            while (!AtEnd() && IsDigit(text[at]))
                ++at;
            if (at == fraction)
                Fail("expected digits after the point");
        }
        if (!AtEnd() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (!AtEnd() && (text[at] == '-' || text[at] == '+'))
                ++at;
            const std::size_t exponent = at;
            while (!AtEnd() && IsDigit(text[at]))
                ++at;
            if (at == exponent)
                Fail("expected digits in the exponent");
        }
        // A number must end where its word ends: "12abc" and "1.2.3" fail, and so does "1AND",
        // which needs a space.
        if (!AtEnd() && IsWordLetter(text[at]))
            Fail("expected a number");
        const std::string_view written = text.substr(start, at - start);
        // std::from_chars takes a leading '-' but no '+'.
        const std::string_view unsigned_ = written.starts_with('+') ? written.substr(1) : written;
        double value = 0;
        const auto [end, error] = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
        // The form may be right and the value still too large for a double, as with "1e999".
        if (error != std::errc() || end != unsigned_.data() + unsigned_.size() || !std::isfinite(value))
            Fail("a number out of range");
        return value;
    }

    /// A text in single quotes, where two quotes in a row stand for one.
    std::string Quoted() {
        // Condition has already seen the opening quote, so it is stepped over unchecked.
        ++at;
        std::string value;
        while (true) {
            if (AtEnd())
                Fail("a text without its closing quote");
            const char c = text[at++];
            if (c != '\'') {
                // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
                // negative there and count as control characters.
                if (static_cast<unsigned char>(c) < 0x20)
                    Fail("a control character in a text");
                value += c;
                continue;
            }
            // A quote ends the text only if no other follows it: 'it''s' reads as it's.
            if (!AtEnd() && text[at] == '\'') {
                value += '\'';
                ++at;
                continue;
            }
            return value;
        }
    }

    // Moves on only when the whole word matches, so after a false the caller can try something
    // else at the same place. Case counts, and "ANDY" is not AND.
    bool Keyword(std::string_view word) {
        if (text.substr(at, word.size()) != word)
            return false;
        const std::size_t after = at + word.size();
        if (after < text.size() && IsWordLetter(text[after]))
            return false;
        at = after;
        return true;
    }

    void SkipSpaces() {
        // Only the space character is skipped; a tab or line break between tokens makes the filter
        // fail.
        while (!AtEnd() && text[at] == ' ')
            ++at;
    }

    bool AtEnd() const { return at >= text.size(); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsWordLetter(char c) {
        return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
    }

    [[noreturn]] void Fail(std::string_view reason) const {
        // The position is a byte offset from 0, at the place reading had reached, which for a
        // number out of range is just behind it.
        throw FilterError("The filter does not read at " + std::to_string(at) + ": " + std::string(reason));
    }

    // A view only: the caller's text has to outlive the reader.
    std::string_view text;
    std::size_t at = 0;
};

}  // namespace

bool RoomCondition::Holds(const Engine::JsonValue& props, const std::vector<std::string>& lobbyProps) const {
    static constexpr std::array<std::string_view, 10> kNames = {"C0", "C1", "C2", "C3", "C4",
                                                                "C5", "C6", "C7", "C8", "C9"};
    // Parsed conditions have a column from 0 to 9; for any other, at() throws instead of reading
    // past the names.
    const std::string_view name = kNames.at(static_cast<std::size_t>(column));
    // A property that the room has but does not list for the lobby counts as absent, so a filter
    // cannot tell that it is there.
    if (std::ranges::find(lobbyProps, name) == lobbyProps.end())
        return false;
    const Engine::JsonValue* value = props.Find(name);
    if (!value)
        return false;
    // Nothing is converted between text and number: '5' in quotes does not match the number 5, nor
    // does a numeric test match the text "5".
    if (test == Test::TextEquals)
        return value->IsText() && value->AsText() == text;
    const auto kind = value->GetKind();
    if (kind != Engine::JsonValue::Kind::Int && kind != Engine::JsonValue::Kind::Double)
        return false;
    const double number = value->AsDouble();
    switch (test) {
        case Test::Above: return number > low;
        case Test::Below: return number < low;
        case Test::Equals: return number == low;
        // Both bounds belong to the range, while Above and Below leave theirs out: 5 lies between
        // 1 and 5 but is not above 5.
        case Test::Between: return number >= low && number <= high;
        case Test::TextEquals: break;
    }
    return false;
}

LobbyFilter LobbyFilter::Parse(std::string_view text) {
    // Measured in bytes and checked before any reading, which bounds the work for one filter.
    if (text.size() > kMaxBytes)
        throw FilterError("The filter is longer than 1 KiB");
    return Reader(text).Filter();
}

bool LobbyFilter::Matches(const std::vector<RoomCondition>& alternative, const Engine::JsonValue& props,
                          const std::vector<std::string>& lobbyProps) {
    // An empty list would match every room, but Parse makes none, as each alternative holds at
    // least one condition.
    return std::ranges::all_of(alternative,
                               [&](const RoomCondition& condition) { return condition.Holds(props, lobbyProps); });
}

}  // namespace Server
