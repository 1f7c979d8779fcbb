/*
 * Exposes the four channels to reflection and parses hexadecimal colours, which is also how
 * content can give a colour as one word.
 */
#include "engine/math/Color.h"

#include <charconv>

#include "engine/reflection/Reflect.h"

namespace Engine {

void Color::Describe(TypeBuilder<Color>& type) {
    type.Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a).FromText(&FromHex);
}

Color Color::FromHex(std::string_view text) {
    const bool hasAlpha = text.size() == std::string_view("#RRGGBBAA").size();
    const char* const end = text.data() + text.size();
    std::uint32_t bits = 0;
    // The test for '#' comes first, so an empty text never reaches `data() + 1`. A parse that
    // stops before the end means a character that is not a hexadecimal digit.
    if (!text.starts_with('#') || (!hasAlpha && text.size() != std::string_view("#RRGGBB").size()) ||
        std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
        throw std::invalid_argument("'" + std::string(text) + "' is not a colour like \"#RRGGBB\"");
    }
    // "#FF8000" becomes 0xFF8000FF, which is opaque and reads as about (1, 0.502, 0, 1).
    if (!hasAlpha) {
        bits = bits << 8U | 0xFFU;
    }
    const auto channel = [bits](unsigned shift) { return static_cast<float>(bits >> shift & 0xFFU) / 255; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace Engine
