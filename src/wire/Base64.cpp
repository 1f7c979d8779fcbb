/*
 * Turns bytes into padded base64 and back for message fields. Encoding is handed to the engine's
 * function; decoding is done here, group by group, so that malformed or oversized text is refused
 * with an `Invalid` that names the field.
 */
#include "wire/Base64.h"

#include <array>

#include "engine/storage/Base64.h"
#include "wire/Fields.h"

namespace Wire {

namespace {

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    return Engine::EncodeBase64(bytes);
}

std::string DecodeBase64(std::string_view field, std::string_view text, std::size_t maxBytes) {
    if (text.size() % 4 != 0)
        throw Invalid(field, "not base64");
    // Padding takes off at most two bytes, so this bounds the memory reserved before the exact
    // check at the end. With a limit of 4, 8 characters pass (6 > 6 is false) and 12 do not.
    if (text.size() / 4 * 3 > maxBytes + 2)
        throw Invalid(field, "too long");
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> values{};
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            // After a '=' the rest of the group must be '=' too, so "AB=C" is refused.
            values[k] = padding > 0 ? -1 : ValueOf(c);
            if (values[k] < 0)
                throw Invalid(field, "not base64");
        }
        // "TWE=" gives 19, 22, 4 and 0, packed to 0x4D6100; one padding drops the last byte and
        // leaves "Ma".
        const std::uint32_t group =
            (static_cast<std::uint32_t>(values[0]) << 18) | (static_cast<std::uint32_t>(values[1]) << 12) |
            (static_cast<std::uint32_t>(values[2]) << 6) | static_cast<std::uint32_t>(values[3]);
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2)
            bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1)
            bytes += static_cast<char>(group & 0xFF);
    }
    if (bytes.size() > maxBytes)
        throw Invalid(field, "too long");
    return bytes;
}

}  // namespace Wire
