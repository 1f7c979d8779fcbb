/*
 * Converts text between UTF-8 and UTF-16 little-endian bytes, and names the fields of the saved
 * items for reflection. Both directions go through whole code points and throw on malformed input,
 * so a damaged blob is refused and not patched up. No byte order mark is written, and one that is
 * read stays in the text as a character.
 */
#include "profile/persistence/SavedItems.h"

#include "engine/reflection/Reflect.h"
#include "engine/storage/JsonValue.h"

namespace Cassette {

namespace {

void AppendUnit(std::string& bytes, std::uint32_t unit) {
    // The low byte goes first by arithmetic, so the result does not depend on the machine's byte
    // order.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
}

void AppendUtf8(std::string& text, std::uint32_t point) {
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

void SavedItem::Describe(Engine::TypeBuilder<SavedItem>& type) {
    type.Field("id", &SavedItem::id).Field("data", &SavedItem::data);
}

void SavedItemSet::Describe(Engine::TypeBuilder<SavedItemSet>& type) {
    type.Field("savedItems", &SavedItemSet::savedItems);
}

std::string EncodeUtf16Le(std::string_view utf8) {
    // The loop below relies on this check: it takes the length from the lead byte and reads the
    // following bytes without testing for the end.
    if (!Engine::IsValidUtf8(utf8))
        throw BlobError("The text is not UTF-8");
    std::string bytes;
    // Twice the size is always enough: one byte becomes two, two or three bytes become two, and
    // four stay four.
    bytes.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (point >= 0x10000) {
            // Points above 0xFFFF are split into two units of 10 bits each. 0x1F600 leaves 0xF600,
            // whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give 0xDE00.
            point -= 0x10000;
            AppendUnit(bytes, 0xD800 | (point >> 10));
            AppendUnit(bytes, 0xDC00 | (point & 0x3FF));
        } else {
            AppendUnit(bytes, point);
        }
    }
    return bytes;
}

std::string DecodeUtf16Le(std::string_view bytes) {
    if (bytes.size() % 2 != 0)
        throw BlobError("The blob has an odd number of bytes");
    std::string text;
    text.reserve(bytes.size() / 2);
    const auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const std::uint32_t unit = unitAt(i);
        // A low surrogate is valid only after a high one, and the pair branch below steps over
        // those, so one met here stands alone.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            throw BlobError("The blob has a lone low surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The low unit occupies bytes i + 2 and i + 3, and both must exist before it is read.
            if (i + 3 >= bytes.size())
                throw BlobError("The blob ends inside a pair");
            const std::uint32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                throw BlobError("The blob has a lone high surrogate");
            // Undoes the split: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is 0x1F600.
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            // Steps over the low unit; the loop itself steps over the high one.
            i += 2;
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

}  // namespace Cassette
