#pragma once

#include "engine/base/Signal.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/TextLayout.h"

namespace Engine {

/// Shows a text in its node's rectangle: wrapped between words, and shrunk until it fits. Along an axis on which the
/// rectangle has no size, or without one, the text is not limited.
class Label : public Graphic {
public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    static void Describe(TypeBuilder<Label>& type);

    const std::string& GetText() const { return text; }
    void SetText(std::string_view newText);
    /// The default font when none was chosen.
    Ref<Font> GetFont() const;
    void SetFont(Ref<Font> newFont) { font = newFont; }

    /// What the text needs at its full size when its lines may be this long; 0 for no limit.
    Vec2 PreferredSize(float width = 0);
    /// The size that the text is drawn at.
    float FittedSize();
    void Draw(Painter& painter) override;
    std::uint64_t Look() const override {
        return Mix(Graphic::Look(), font.Get(), size, shrinkTo, align, verticalAlign, wrap, lineSpacing);
    }

    /// Triggered by a real change only.
    Signal<> textChanged;
    float size = 48;
    /// How small the text may get, as a part of its size.
    float shrinkTo = 0.4f;
    Align align = Align::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.2f;

protected:
    explicit Label(bool readsTags) : readsTags(readsTags) {}

private:
    /// All that the fitted size depends on, besides the glyphs.
    struct Fit {
        bool operator==(const Fit&) const = default;

        Vec2 box;
        float size = 0;
        float shrinkTo = 0;
        float lineSpacing = 0;
        bool wrap = false;
    };

    void Shape();
    Vec2 Measure(float textSize, float width);
    void DrawGlyphs(Painter& painter, Area box, float outline, Vec2 offset, Color shown, bool isFace);

    std::string text;
    Ref<Font> font;
    bool readsTags;
    TextLayout layout;
    /// Empty while the glyphs are out of date.
    Ref<Font> shapedWith;
    std::optional<Fit> fit;
    float fittedSize = 0;
};

void Describe(EnumBuilder<Label::Align>& type);
void Describe(EnumBuilder<Label::VerticalAlign>& type);

/// A label that shows its text as it stands, for what a player has typed.
class Text : public Label {
public:
    static void Describe(TypeBuilder<Text>& type);

    Text() : Label(false) {}
};

/// A label that reads colour tags.
class RichText : public Label {
public:
    static void Describe(TypeBuilder<RichText>& type);

    RichText() : Label(true) {}
};

}  // namespace Engine
