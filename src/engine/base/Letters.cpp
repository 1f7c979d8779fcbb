/*
 * Walks UTF-8 text one code point at a time and looks up case and category in utf8proc. FirstOf
 * decodes the front of the text for every other function here, and each loop then drops as many
 * bytes as it reports.
 */
#include "engine/base/Letters.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

namespace Engine {
namespace {

constexpr utf8proc_int32_t kInvalid = -1;

struct Character {
    utf8proc_int32_t code = kInvalid;
    std::size_t length = 1;
};

// The length is at least 1 even for empty or malformed text, so a loop that removes it always
// moves on. Malformed bytes are therefore stepped over singly.
Character FirstOf(std::string_view text) {
    utf8proc_int32_t code = kInvalid;
    const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                         static_cast<utf8proc_ssize_t>(text.size()), &code);
    return length > 0 ? Character{code, static_cast<std::size_t>(length)} : Character{};
}

// An invalid code, and so empty text too, gets utf8proc's unassigned category, which is neither a
// letter nor a capital.
utf8proc_category_t CategoryOfFirst(std::string_view text) {
    return utf8proc_category(FirstOf(text).code);
}

std::string Map(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::string mapped;
    mapped.reserve(text.size());
    while (!text.empty()) {
        const Character character = FirstOf(text);
        if (character.code == kInvalid) {
            mapped += text.front();
        } else {
            std::array<utf8proc_uint8_t, 4> bytes{};
            // The mapped character may take a different number of bytes: the dotless "ı" has two,
            // its capital "I" one. Four is the most that UTF-8 needs.
            mapped.append(bytes.begin(), bytes.begin() + utf8proc_encode_char(map(character.code), bytes.data()));
        }
        text.remove_prefix(character.length);
    }
    return mapped;
}

}  // namespace

std::string ToLower(std::string_view text) {
    return Map(text, utf8proc_tolower);
}

std::string ToUpper(std::string_view text) {
    return Map(text, utf8proc_toupper);
}

bool HasLetter(std::string_view text) {
    return std::ranges::any_of(CharactersOf(text), [](std::string_view character) {
        const utf8proc_category_t category = CategoryOfFirst(character);
        // utf8proc numbers its five letter categories in a row, from uppercase to other letters.
        return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
    });
}

bool StartsWithCapital(std::string_view text) {
    return CategoryOfFirst(text) == UTF8PROC_CATEGORY_LU;
}

std::vector<std::string_view> CharactersOf(std::string_view text) {
    std::vector<std::string_view> characters;
    while (!text.empty()) {
        characters.push_back(text.substr(0, FirstOf(text).length));
        text.remove_prefix(characters.back().size());
    }
    return characters;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const Character character = FirstOf(text);
        if (character.code == kInvalid) {
            return false;
        }
        text.remove_prefix(character.length);
    }
    return true;
}

}  // namespace Engine
