#pragma once

#include <memory>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/graphics/Atlas.h"

namespace Engine {

/// A typeface. It shapes text, and draws each glyph into the atlas at the sizes that are asked for. All measures are in
/// fractions of the text's size.
class Font : public Asset {
public:
    static constexpr const char* kDefault = "fonts/quicksand";
    /// Supplies the characters that another font lacks.
    static constexpr const char* kFallback = "fonts/comfortaa";

    struct ShapedGlyph {
        unsigned id = 0;
        /// The byte of the text that it stands for.
        std::size_t byte = 0;
        float advance = 0;
        Vec2 offset;
    };

    /// Empty, with no area, for a glyph such as the space.
    struct GlyphPicture {
        Region region;
        Area area;
    };

    static void Describe(TypeBuilder<Font>& type);
    /// Throws, naming the file, when it is missing or damaged.
    static std::unique_ptr<Font> Import(const std::string& name);

    ~Font() override;

    bool Has(char32_t character) const;
    std::vector<ShapedGlyph> Shape(std::string_view utf8) const;
    /// Sharp for text that is up to `pixels` high on screen; thickened by `outline` on every side.
    const GlyphPicture& Rasterize(unsigned glyph, float pixels, float outline);

private:
    struct Face;

    explicit Font(std::unique_ptr<Face> face);

    std::unique_ptr<Face> face;
};

}  // namespace Engine
