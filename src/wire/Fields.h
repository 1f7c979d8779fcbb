#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonValue.h"

/// The messages that cross a socket between the game and its server, and the checks each side makes of them. Neither
/// side trusts the other: every field is read through `Fields`, which refuses a message that lacks it, has it of the
/// wrong kind, or holds a value out of bounds.
namespace Wire {

/// A message that does not read. It names the field, never the value, so that it may be logged and sent back.
class Invalid : public std::runtime_error {
public:
    Invalid(std::string_view field, std::string_view reason);

    const std::string& Field() const { return field; }

private:
    std::string field;
};

/// The largest request id: a whole number that a double still holds exactly.
inline constexpr std::int64_t kMaxRequestId = (std::int64_t{1} << 53) - 1;

/// What a text may hold.
struct TextRule {
    enum class Letters {
        /// Any UTF-8 with no control character.
        Printable,
        /// A-Z, a-z, 0-9 and '_'.
        Key,
        /// a-z, 0-9 and '_'.
        LowerKey,
        /// The letters of base64url: A-Z, a-z, 0-9, '-' and '_'.
        Token,
        /// 0-9 and A-F.
        UpperHex,
    };

    std::size_t minLength = 0;
    /// In bytes.
    std::size_t maxLength = 256;
    Letters letters = Letters::Printable;
};

/// Throws `Invalid` for a text that breaks its rule.
void Check(std::string_view field, std::string_view text, const TextRule& rule);

/// Reads the members of one JSON object, each checked before it is given out. Members it does not know are ignored,
/// so an older peer still reads a newer message.
class Fields {
public:
    /// Throws `Invalid` where the value is no object.
    explicit Fields(const Engine::JsonValue& message, std::string_view where = "message");

    bool Has(std::string_view name) const;

    std::string Text(std::string_view name, const TextRule& rule) const;
    std::optional<std::string> OptionalText(std::string_view name, const TextRule& rule) const;
    bool Flag(std::string_view name, bool absent) const;
    std::int64_t Whole(std::string_view name, std::int64_t min, std::int64_t max) const;
    /// The "id" that a request may carry and its answer repeats.
    std::optional<std::int64_t> RequestId() const;
    /// The "code" of a failed request.
    int Code() const;
    /// An array of texts, each under `rule`.
    std::vector<std::string> Texts(std::string_view name, std::size_t maxCount, const TextRule& rule) const;
    /// A member that must be an object.
    const Engine::JsonValue& Object(std::string_view name) const;
    /// A member of any kind; throws where it is absent.
    const Engine::JsonValue& Any(std::string_view name) const;

private:
    const Engine::JsonValue& Member(std::string_view name) const;
    std::string Name(std::string_view name) const;

    const Engine::JsonValue& message;
    std::string where;
};

/// The JSON of a text map, for the messages that carry one.
Engine::JsonValue ToJson(const std::map<std::string, std::string>& texts);

/// Reads a text that should hold JSON, as `Invalid` for the field where it does not.
Engine::JsonValue ParseMessage(std::string_view text);

}  // namespace Wire
