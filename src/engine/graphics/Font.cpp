/*
 * Turns text into glyphs and glyphs into pictures in the shared atlas. HarfBuzz picks and places
 * the glyphs in `Shape`, and FreeType draws them, by the ids that `Shape` gives, in `Rasterize`.
 * Both libraries open the same file in `Import` and are held together in `Face`. Sizes, offsets
 * and areas come out as fractions of the text's size, so one picture serves text of several sizes.
 */
#include "engine/graphics/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

/// Glyphs are drawn at a few sizes only, so that text which grows and shrinks does not flood the atlas.
constexpr std::array kRasterSizes{20, 28, 40, 56, 80, 112, 160, 224};
/// The rasteriser counts in 64ths of a pixel.
constexpr float kSubpixels = 64;

/// White, with a clear pixel all round.
Picture PictureOf(const FT_Bitmap& bitmap) {
    // Two more each way, for the clear pixel on either side: a bitmap of 20 by 30 gives a picture
    // of 22 by 32.
    Picture picture(static_cast<int>(bitmap.width) + 2, static_cast<int>(bitmap.rows) + 2);
    for (int y = 0; y < picture.height - 2; ++y) {
        for (int x = 0; x < picture.width - 2; ++x) {
            // The one byte of coverage goes into all the channels, so colour and alpha agree as
            // premultiplied light needs. Rows are stepped by `pitch`, which may be larger than the
            // width.
            std::fill_n(picture.At(x + 1, y + 1), Picture::kChannels, bitmap.buffer[y * bitmap.pitch + x]);
        }
    }
    return picture;
}

}  // namespace

// Owns what the two libraries hold for one font, and the pictures drawn from it so far.
struct Font::Face {
    ~Face() {
        hb_font_destroy(shaper);
        // This also closes `outlines`, which was opened from the library.
        FT_Done_FreeType(library);
    }

    // Returns an empty picture when the glyph cannot be loaded or has no pixels. Past the first
    // test, `glyph` is a copy of its own that must be released at the end.
    GlyphPicture Draw(unsigned id, int size, float outline) const {
        FT_Glyph glyph = nullptr;
        if (FT_Set_Pixel_Sizes(outlines, 0, size) != 0 || FT_Load_Glyph(outlines, id, FT_LOAD_NO_HINTING) != 0 ||
            FT_Get_Glyph(outlines->glyph, &glyph) != 0) {
            return {};
        }
        if (FT_Stroker stroker = nullptr; outline > 0 && FT_Stroker_New(library, &stroker) == 0) {
            // The radius is in 64ths of a pixel: an outline of 0.05 at size 40 is 2 pixels, or
            // 128.
            FT_Stroker_Set(stroker, RoundToInt(outline * static_cast<float>(size) * kSubpixels),
                           FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // Takes the outer border only, which thickens the shape rather than hollowing it. The
            // 1 lets the call free the old glyph and put the new one in its place.
            FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
        GlyphPicture drawn;
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            if (const auto* const raster = reinterpret_cast<FT_BitmapGlyph>(glyph); raster->bitmap.width > 0) {
                const Picture picture = PictureOf(raster->bitmap);
                const auto point = [size](int x, int y) {
                    return Vec2{static_cast<float>(x), static_cast<float>(y)} / static_cast<float>(size);
                };
                // FreeType gives the left and top edges from the pen, and the clear pixel moves
                // each outward by one. With size 40, left 2, top 28 and a picture 32 high, the
                // corner is (1, -3) pixels, or (0.025, -0.075).
                const Vec2 lowerLeft = point(raster->left - 1, raster->top + 1 - picture.height);
                drawn = {Shared<Atlas>().Add(picture), {lowerLeft, lowerLeft + point(picture.width, picture.height)}};
            }
        }
        FT_Done_Glyph(glyph);
        return drawn;
    }

    FT_Library library = nullptr;
    FT_Face outlines = nullptr;
    hb_font_t* shaper = nullptr;
    std::unordered_map<std::uint64_t, GlyphPicture> drawnGlyphs;
};

ULVARO_REGISTER(Font);

void Font::Describe(TypeBuilder<Font>& /*type*/) {}

Font::Font(std::unique_ptr<Face> face) : face(std::move(face)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Import(const std::string& name) {
    const std::string file = Format("{}/baked/{}.ttf", InstalledFolder(), name);
    auto face = std::make_unique<Face>();
    // On a throw, `face` goes out of scope and releases what was opened by then.
    if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, file.c_str(), 0, &face->outlines) != 0) {
        throw std::invalid_argument(Format("the font {} is missing or damaged", file));
    }
    hb_blob_t* const bytes = hb_blob_create_from_file(file.c_str());
    hb_face_t* const tables = hb_face_create(bytes, 0);
    face->shaper = hb_font_create(tables);
    // The font keeps its own reference to the tables, and they to the bytes, so these two can be
    // let go here.
    hb_face_destroy(tables);
    hb_blob_destroy(bytes);
    return std::unique_ptr<Font>(new Font(std::move(face)));
}

bool Font::Has(char32_t character) const {
    // Index 0 stands for a missing character.
    return FT_Get_Char_Index(face->outlines, character) != 0;
}

std::vector<Font::ShapedGlyph> Font::Shape(std::string_view utf8) const {
    const std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> buffer(hb_buffer_create(), hb_buffer_destroy);
    // The whole text is added in one go, so that each cluster is a byte offset into `utf8`.
    hb_buffer_add_utf8(buffer.get(), utf8.data(), static_cast<int>(utf8.size()), 0, -1);
    // Shaping needs a direction and a script, which are taken from the text itself.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(face->shaper, buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* const infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* const positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    // The shaper was given no scale, so it counts in the font's own units, of which `units_per_EM`
    // make up the text's size.
    const auto ems = [this](hb_position_t units) { return static_cast<float>(units) / face->outlines->units_per_EM; };
    std::vector<ShapedGlyph> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds the glyph's index in the font and no longer a
        // character.
        glyphs.push_back({infos[i].codepoint,
                          infos[i].cluster,
                          ems(positions[i].x_advance),
                          {ems(positions[i].x_offset), ems(positions[i].y_offset)}});
    }
    return glyphs;
}

const Font::GlyphPicture& Font::Rasterize(unsigned glyph, float pixels, float outline) {
    // Picks the first size that is large enough: 30 pixels take 40. The search stops short of the
    // last entry, so 300 gets 224 and the result can always be read.
    const int size = *std::lower_bound(kRasterSizes.begin(), kRasterSizes.end() - 1, RoundToInt(pixels));
    // Glyph, size and outline each have their own bits. The outline counts in thousandths and must
    // fit in 16 bits, so it has to lie between 0 and about 65.
    const std::uint64_t key = std::uint64_t{glyph} << 32U | static_cast<unsigned>(size) << 16U |
                              static_cast<unsigned>(RoundToInt(outline * 1000));
    // Empty pictures are kept too, so a space is tried only once. References into the map stay
    // valid as it grows, which lets the caller hold on to the result.
    const auto [entry, isNew] = face->drawnGlyphs.try_emplace(key);
    if (isNew) {
        entry->second = face->Draw(glyph, size, outline);
    }
    return entry->second;
}

}  // namespace Engine
