#pragma once

#include <optional>

#include "engine/graphics/Font.h"
#include "engine/math/Color.h"

namespace Engine {

/// A text turned into glyphs and broken into lines. Measures are in fractions of the text's size.
class TextLayout {
public:
    struct Glyph {
        Font* font = nullptr;
        Font::ShapedGlyph shape;
        /// Set inside a colour tag.
        std::optional<Color> color;
        bool isSpace = false;
        bool isBreak = false;
    };

    struct Line {
        std::size_t first;
        std::size_t end;
        float width;
    };

    /// Bytes that are not UTF-8, and characters that no font has, become a replacement. With `readsTags`,
    /// `<color=#RRGGBB>` and `</color>` colour what they enclose.
    void SetText(std::string_view text, Font& font, bool readsTags);
    /// Breaks lines between words to keep them within `width`, and gives the widest: more than that for a long word.
    float Wrap(float width);

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;

private:
    void AddRun(const std::string& run, Font& font, std::optional<Color> color);
};

}  // namespace Engine
