/*
 * Lays a label's text out in units of its size, shrinks it until it fits the node's rectangle, and
 * paints it glyph by glyph. Glyphs are shaped again only when the text or font changed, and the
 * size is fitted again only when the box or a setting did. `Draw` goes through `FittedSize`, which
 * brings both up to date. The line breaks live in one shared layout, so measuring for another
 * width has to drop the fit.
 */
#include "engine/graphics/RichText.h"

#include <limits>

#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Painter.h"
#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

constexpr float kShrinkStep = 0.96f;
/// From the middle of a line down to its baseline: half the height of a capital.
constexpr float kBaselineDrop = 0.35f;
/// Keeps rounding from wrapping a text in a box that was made just wide enough.
constexpr float kSlack = 0.5f;

}  // namespace

ULVARO_REGISTER(Label);

void Describe(EnumBuilder<Label::Align>& type) {
    type.Names({"Left", "Center", "Right"});
}

void Describe(EnumBuilder<Label::VerticalAlign>& type) {
    type.Names({"Top", "Middle", "Bottom"});
}

// Only the text needs a setter: the font is compared in `Shape`, and the other fields are compared
// in `FittedSize` or read at each draw.
void Label::Describe(TypeBuilder<Label>& type) {
    type.Base<Graphic>()
        .Property("text", &Label::GetText, &Label::SetText)
        .Field("font", &Label::font)
        .Field("size", &Label::size)
        .Field("shrinkTo", &Label::shrinkTo)
        .Field("align", &Label::align)
        .Field("verticalAlign", &Label::verticalAlign)
        .Field("wrap", &Label::wrap)
        .Field("lineSpacing", &Label::lineSpacing);
}

void Label::SetText(std::string_view newText) {
    if (text != newText) {
        text = newText;
        shapedWith = nullptr;
        GetNode().NoteShownChange();
        textChanged.Trigger();
    }
}

Ref<Font> Label::GetFont() const {
    static Ref<Font> standard;
    if (!font && !standard) {
        standard = Content().Load<Font>(Font::kDefault);
    }
    return font ? font : standard;
}

void Label::Shape() {
    if (const Ref<Font> wanted = GetFont(); shapedWith != wanted) {
        layout.SetText(text, *wanted, readsTags);
        shapedWith = wanted;
        // `Fit` holds neither text nor font, so it cannot notice new glyphs itself.
        fit.reset();
    }
}

// Wraps in units of the text size, so trying another size needs no new shaping. Three lines at
// size 48 and spacing 1.2 are (1 + 2 * 1.2) * 48 = 163.2 high.
Vec2 Label::Measure(float textSize, float width) {
    const float widest =
        layout.Wrap(wrap && width > 0 ? (width + kSlack) / textSize : std::numeric_limits<float>::max());
    return Vec2{widest, 1 + static_cast<float>(layout.lines.size() - 1) * lineSpacing} * textSize;
}

Vec2 Label::PreferredSize(float width) {
    Shape();
    // The measuring below breaks the lines for another width, so the next `FittedSize` must wrap
    // them again.
    fit.reset();
    return Measure(size, width);
}

float Label::FittedSize() {
    Shape();
    if (const Fit wanted{LocalArea().Size(), size, shrinkTo, lineSpacing, wrap}; fit != wanted) {
        const auto fits = [&](Vec2 needed) {
            return (wanted.box.x <= 0 || needed.x <= wanted.box.x + kSlack) &&
                   (wanted.box.y <= 0 || needed.y <= wanted.box.y + kSlack);
        };
        fittedSize = size;
        // The last size measured is the one kept, so the line breaks match it. From 48 with
        // `shrinkTo` 0.4, it stops at about 19.55, as another step would pass 19.2, even if the
        // text still overflows.
        while (!fits(Measure(fittedSize, wanted.box.x)) &&
               fittedSize * kShrinkStep >= std::max(size * shrinkTo, 1.0f)) {
            fittedSize *= kShrinkStep;
        }
        fit = wanted;
    }
    return fittedSize;
}

void Label::Draw(Painter& painter) {
    const Color shown = color * Tint();
    const Area box = LocalArea();
    const bool isBounded = box.Size().x > 0 && box.Size().y > 0;
    if (text.empty() || shown.a <= 0 || size <= 0 || (isBounded && !painter.IsVisible(box))) {
        return;
    }
    FittedSize();
    if (const Material* style = material.Get()) {
        // Shadow and outline keep their own colours and take only the text's fade.
        const Color fade = kWhite.WithAlpha(shown.a);
        if (style->shadowColor.a > 0) {
            DrawGlyphs(painter, box, style->outlineWidth, style->shadowOffset, style->shadowColor * fade, false);
        }
        if (style->outlineWidth > 0) {
            DrawGlyphs(painter, box, style->outlineWidth, {}, style->outlineColor * fade, false);
        }
    }
    DrawGlyphs(painter, box, 0, {}, shown, true);
}

void Label::DrawGlyphs(Painter& painter, Area box, float outline, Vec2 offset, Color shown, bool isFace) {
    const float pixels = fittedSize * painter.toWorld.y.Length() * Camera::Main().PixelsPerWorldUnit();
    const Vec2 share{static_cast<float>(align) / 2, 1 - static_cast<float>(verticalAlign) / 2};
    const float height = 1 + static_cast<float>(layout.lines.size() - 1) * lineSpacing;
    const Vec2 origin = box.At(share);
    // In units of the text size, with y upwards: a single centred line starts at 0.5 - 0.5 - 0.35
    // = -0.35.
    Vec2 pen{0, height * (1 - share.y) - 0.5f - kBaselineDrop};
    for (const TextLayout::Line& line : layout.lines) {
        pen.x = -line.width * share.x;
        for (std::size_t i = line.first; i < line.end; ++i) {
            const TextLayout::Glyph& glyph = layout.glyphs[i];
            if (const auto& [region, area] = glyph.font->Rasterize(glyph.shape.id, pixels, outline);
                area.Size().x > 0) {
                const Vec2 at = pen + glyph.shape.offset + offset;
                // A glyph's own colour counts only on the face, and takes the label's alpha but
                // not its tint.
                painter.Fill({origin + (at + area.min) * fittedSize, origin + (at + area.max) * fittedSize}, region,
                             isFace && glyph.color ? glyph.color->WithAlpha(glyph.color->a * shown.a) : shown);
            }
            pen.x += glyph.shape.advance;
        }
        pen.y -= lineSpacing;
    }
}

ULVARO_REGISTER(Text);

void Text::Describe(TypeBuilder<Text>& type) {
    type.Base<Label>();
}

ULVARO_REGISTER(RichText);

void RichText::Describe(TypeBuilder<RichText>& type) {
    type.Base<Label>();
}

}  // namespace Engine
