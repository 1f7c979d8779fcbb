/*
 * Parses a size written as two whole numbers with an "x" between them, each from 1 to 8192.
 */
#include "platform/PixelSize.h"

#include <charconv>

namespace Platform {
namespace {

constexpr int kLongestSide = 8192;

std::optional<int> ParseSide(std::string_view text) {
    int side = 0;
    const char* const end = text.data() + text.size();
    // The number must fill the text, so "960x2" fails at its "x". Empty or overflowing text leaves
    // side at 0, which the range check refuses.
    const bool isNumber = std::from_chars(text.data(), end, side).ptr == end;
    return isNumber && side > 0 && side <= kLongestSide ? std::optional(side) : std::nullopt;
}

}  // namespace

std::optional<PixelSize> PixelSize::Parse(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = ParseSide(text.substr(0, cross));
    const std::optional<int> height = ParseSide(text.substr(cross + 1));
    return width && height ? std::optional(PixelSize{*width, *height}) : std::nullopt;
}

}  // namespace Platform
