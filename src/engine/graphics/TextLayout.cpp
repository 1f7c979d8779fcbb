/*
 * Turns text into glyphs and glyphs into lines. `SetText` takes tags and characters off the front,
 * collects neighbours of the same font and colour into runs and has each run shaped. `Wrap` then
 * groups the glyphs into lines, and can be called again with another width, since it leaves them
 * untouched.
 */
#include "engine/graphics/TextLayout.h"

#include <utf8proc.h>

#include <algorithm>

#include "engine/content/ContentLibrary.h"

namespace Engine {
namespace {

constexpr std::string_view kReplacement = "?";

/// Takes a colour tag off the front of the text, if one is there, and changes `color` as it says.
bool TakeTag(std::string_view& text, std::optional<Color>& color) {
    constexpr std::string_view kOpening = "<color=";
    const std::size_t end = text.starts_with('<') ? text.find('>') : std::string_view::npos;
    if (end == std::string_view::npos) {
        return false;
    }
    const std::string_view tag = text.substr(0, end);
    // Cutting at the shorter length keeps `substr` from throwing on a tag shorter than the
    // opening. `<color=#ff0000>` leaves `#ff0000`, 7 characters; 9 allows for two more digits.
    const std::string_view hex = tag.substr(std::min(kOpening.size(), tag.size()));
    if (tag == "</color") {
        // Colours do not nest: a closing tag goes back to no colour, not to the one before.
        color.reset();
    } else if (tag.starts_with(kOpening) && (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
               hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos) {
        color = Color::FromHex(hex);
    } else {
        return false;
    }
    text.remove_prefix(end + 1);
    return true;
}

/// Takes one character off the text, and gives it with a font that can draw it.
std::pair<std::string_view, Font*> TakeCharacter(std::string_view& text, Font& font) {
    utf8proc_int32_t code = 0;
    const auto length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &code);
    // On bytes that are not valid UTF-8 the length is negative, so one byte is taken and the text
    // still shrinks, which lets the loop in `SetText` end.
    const std::string_view character = text.substr(0, length > 0 ? static_cast<std::size_t>(length) : 1);
    text.remove_prefix(character.size());
    if (length > 0 && (code == '\n' || font.Has(code))) {
        return {character, &font};
    }
    if (Font& fallback = Content().Load<Font>(Font::kFallback); length > 0 && fallback.Has(code)) {
        return {character, &fallback};
    }
    return {kReplacement, &font};
}

}  // namespace

void TextLayout::SetText(std::string_view text, Font& font, bool readsTags) {
    glyphs.clear();
    std::string run;
    Font* runFont = &font;
    std::optional<Color> runColor;
    std::optional<Color> color;
    while (!text.empty()) {
        if (readsTags && TakeTag(text, color)) {
            continue;
        }
        const auto [character, characterFont] = TakeCharacter(text, font);
        if (characterFont != runFont || color != runColor) {
            AddRun(std::exchange(run, {}), *std::exchange(runFont, characterFont), std::exchange(runColor, color));
        }
        run += character;
    }
    AddRun(run, *runFont, runColor);
}

void TextLayout::AddRun(const std::string& run, Font& font, std::optional<Color> color) {
    for (const Font::ShapedGlyph& shape : font.Shape(run)) {
        glyphs.push_back({&font, shape, color, run[shape.byte] == ' ', run[shape.byte] == '\n'});
    }
}

float TextLayout::Wrap(float width) {
    lines.clear();
    Line line{0, 0, 0};  // Up to the end of the last whole word.
    float pen = 0;
    for (std::size_t i = 0; i < glyphs.size();) {
        if (glyphs[i].isBreak) {
            lines.push_back(line);
            ++i;
            line = {i, i, 0};
            pen = 0;
        } else if (glyphs[i].isSpace) {
            pen += glyphs[i++].shape.advance;
        } else {
            const std::size_t wordStart = i;
            float wordWidth = 0;
            for (; i < glyphs.size() && !glyphs[i].isSpace && !glyphs[i].isBreak; ++i) {
                wordWidth += glyphs[i].shape.advance;
            }
            // A word that does not fit moves down, unless the line has no word yet, which would
            // leave it empty. At width 100, two words of 40 with a space of 5 fill 85; after
            // another space a third would reach 130, so it starts the next line.
            if (pen + wordWidth > width && line.end > line.first) {
                lines.push_back(line);
                line.first = wordStart;
                pen = 0;
            }
            pen += wordWidth;
            line = {line.first, i, pen};
        }
    }
    // Pushed even without glyphs, so there is at least one line for `max`, which needs a non-empty
    // range.
    lines.push_back(line);
    return std::ranges::max(lines, {}, &Line::width).width;
}

}  // namespace Engine
