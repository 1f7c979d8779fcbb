/*
 * Runs an interface that its hooks describe anew on each pass: a control adds quads, records
 * itself and takes the input meant for it. Input arrives between passes, is tested against
 * `shown`, the controls of the last pass, and waits in queues for the next. Layout controls ask
 * Place for a spot and then Grow the innermost group. Hooks work in units, while quads, controls
 * and pointer positions are kept in pixels. RunPass swaps the finished lists in at its end, and
 * Draw paints from those.
 */
#include "engine/widgets/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Painter.h"
#include "engine/graphics/TextLayout.h"
#include "engine/reflection/Type.h"

namespace Engine {
namespace {

constexpr Color kFace{0.16f, 0.17f, 0.2f, 0.88f};
constexpr Color kFaceOn{0.26f, 0.45f, 0.78f, 0.94f};
constexpr Color kEdge{0.75f, 0.78f, 0.85f, 0.9f};
constexpr Color kField{0.05f, 0.05f, 0.07f, 0.9f};
constexpr Color kFocus{0.95f, 0.8f, 0.3f, 1};
constexpr float kPadding = 4;
constexpr float kFieldWidth = 60;
/// Units a notch of the wheel scrolls.
constexpr float kNotch = 3 * Gui::kLineHeight;

// Loads the font on the first call and keeps a reference, so later calls skip the library.
Font& GuiFont() {
    static Ref<Font> font;
    if (!font) {
        font = Content().Load<Font>(Font::kDefault);
    }
    return *font;
}

/// The bytes of the UTF-8 character that `text` begins with; one for a byte that begins none.
std::size_t CharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so 2 bytes. A stray
    // continuation byte counts as 1, which keeps callers moving forward. The text must not be
    // empty, since its front is read.
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 1;
    // A character cut off by the end of the text gives just the bytes that are there.
    return std::min(length, text.size());
}

/// Drops the last character of UTF-8 text.
void EraseLast(std::string& text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes have 10 as their top bits. For C3 A9, A9 is dropped and the loop goes
        // on; C3 is dropped and ends it.
        if ((last & 0xC0) != 0x80) {
            return;
        }
    }
}

}  // namespace

void Gui::Join(Component& component) {
    // Checked here because RunPass casts each hook to a Hook reference, which would throw on any
    // other component.
    if (dynamic_cast<Hook*>(&component) == nullptr) {
        throw std::invalid_argument(component.GetType().name + " draws no GUI");
    }
    // Joining twice has no effect; a second entry would draw the component twice a pass.
    if (std::ranges::count(hooks, Ref<Component>(component)) == 0) {
        hooks.emplace_back(component);
    }
}

void Gui::SetScale(float newScale) {
    // Zero, negative and NaN scales all fall back to 1, since ScreenSize and FromWorld divide by
    // the scale.
    scale = newScale > 0 ? newScale : 1;
}

Vec2 Gui::ScreenPixels() const {
    return Camera::Main().ScreenSize();
}

Vec2 Gui::FromWorld(Vec3 point) const {
    const Vec2 screen = Camera::Main().WorldToScreen(point);
    // The camera measures y from the bottom and the GUI from the top. On a screen 600 high at
    // scale 2, a camera y of 500 becomes (600 - 500) / 2 = 50.
    return Vec2{screen.x, ScreenPixels().y - screen.y} / scale;
}

GuiRect Gui::ToPixels(GuiRect rect) const {
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

void Gui::Remember(Control::Kind kind, std::string_view caption, GuiRect rect, bool isOn, std::string_view id) {
    // Stored in pixels at the scale of this moment, because each hook may set its own and the
    // pointer is tested later.
    controls.push_back({kind, std::string(caption), std::string(id), ToPixels(rect), isOn});
}

bool Gui::Clicked(GuiRect rect) {
    if (isEventUsed) {
        return false;
    }
    const GuiRect pixels = ToPixels(rect);
    // Both the press and the release must lie in the rectangle, so dragging off a control cancels
    // the click.
    const auto click = std::ranges::find_if(
        clicks, [&](const auto& ends) { return pixels.Contains(ends.first) && pixels.Contains(ends.second); });
    if (click == clicks.end()) {
        return false;
    }
    // A click serves one control: where two overlap, the one that asks first in the pass gets it.
    clicks.erase(click);
    return true;
}

void Gui::Box(GuiRect rect, Color color) {
    quads.push_back({ToPixels(rect), Shared<Atlas>().White(), color});
}

float Gui::TextWidth(std::string_view text) const {
    TextLayout layout;
    layout.SetText(text, GuiFont(), false);
    // The huge limit keeps width from breaking the line. The layout measures for a text size of 1,
    // hence the factor.
    return layout.Wrap(1e9f) * kTextSize;
}

const std::vector<std::pair<std::size_t, std::size_t>>& Gui::WrapLines(std::string_view text, float width) {
    // Remembers one text and width. The result refers to a member that a call with another text or
    // width refills, so use it before the next such call.
    if (text == wrappedText && width == wrappedWidth) {
        return wrappedLines;
    }
    wrappedText = text;
    wrappedWidth = width;
    wrappedLines.clear();
    // Measures each distinct character once and keeps its advance across calls, so wrapping a long
    // text again costs lookups rather than layouts.
    const auto widthOf = [this](std::string_view character) {
        auto found = characterWidths.find(character);
        if (found == characterWidths.end()) {
            // By the advance, which a space has too, though it widens no line alone.
            TextLayout layout;
            layout.SetText(character, GuiFont(), false);
            float advance = 0;
            for (const TextLayout::Glyph& glyph : layout.glyphs) {
                advance += glyph.shape.advance * kTextSize;
            }
            found = characterWidths.emplace(character, advance).first;
        }
        return found->second;
    };
    // The `<=` gives empty text one empty line and keeps the empty line after a final newline:
    // "a\n" gives (0, 1) and (2, 2).
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string_view::npos ? text.size() : end;
        std::size_t start = begin;
        while (true) {
            float pen = 0;
            std::size_t at = start;
            std::size_t afterSpace = std::string_view::npos;
            while (at < end) {
                const std::size_t length = CharacterLength(text.substr(at, end - at));
                const float advance = widthOf(text.substr(at, length));
                // The first character of a line stays even if it is wider than the view. Without
                // `at > start` the line would be empty and the loop would not end.
                if (pen + advance > width && at > start) {
                    break;
                }
                pen += advance;
                at += length;
                if (text[at - 1] == ' ') {
                    afterSpace = at;
                }
            }
            if (at >= end) {
                wrappedLines.emplace_back(start, end);
                break;
            }
            // With characters 10 wide and a width of 45, "ab cdef" overflows at d. The cut falls
            // back to just after the space, giving "ab " and "cdef". A line with no space is cut
            // where it overflows.
            const std::size_t cut = afterSpace != std::string_view::npos ? afterSpace : at;
            wrappedLines.emplace_back(start, cut);
            start = cut;
        }
        begin = end + 1;
    }
    return wrappedLines;
}

void Gui::Text(GuiRect rect, std::string_view text, Color color, float alignment) {
    if (text.empty()) {
        return;
    }
    TextLayout layout;
    layout.SetText(text, GuiFont(), false);
    const float width = layout.Wrap(1e9f) * kTextSize;
    const float pixels = kTextSize * scale;
    // The baseline sits a little below the middle of the line, as for the scene's labels.
    const float baseline = rect.y + rect.height / 2 + 0.35f * kTextSize;
    // Alignment 0 is left and 0.5 is centred. For a text 40 wide in a rectangle of 100, 0.5 starts
    // it 30 in; a text too wide starts at the padding and is cut on the right.
    float pen = rect.x + std::max(kPadding, (rect.width - width) * alignment);
    const float right = rect.x + rect.width;
    for (const TextLayout::Glyph& glyph : layout.glyphs) {
        // Rasterized at the scaled size, while positions stay in units until ToPixels scales them
        // with the quad.
        const auto& [region, area] = glyph.font->Rasterize(glyph.shape.id, pixels, 0);
        const float left = pen + (glyph.shape.offset.x + area.min.x) * kTextSize;
        const float glyphRight = pen + (glyph.shape.offset.x + area.max.x) * kTextSize;
        // Drops the first glyph that would cross the right edge and all after it; glyphs are not
        // clipped in part.
        if (glyphRight > right) {
            break;
        }
        // A glyph with no area, such as a space, adds no quad but still moves the pen.
        if (area.Size().x > 0) {
            const float top = baseline - (glyph.shape.offset.y + area.max.y) * kTextSize;
            const float bottom = baseline - (glyph.shape.offset.y + area.min.y) * kTextSize;
            quads.push_back({ToPixels({left, top, glyphRight - left, bottom - top}), region, color});
        }
        pen += glyph.shape.advance * kTextSize;
    }
}

bool Gui::Button(GuiRect rect, std::string_view caption) {
    Box(rect, kEdge);
    // Quads are painted in the order they are added, so the inset face leaves one unit of the edge
    // showing around it.
    Box({rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2}, kFace);
    Text(rect, caption, textColor);
    Remember(Control::Kind::Button, caption, rect);
    return Clicked(rect);
}

bool Gui::Toggle(GuiRect rect, bool value, std::string_view caption) {
    // The inequality flips the value on a click and keeps it otherwise. The caller must store the
    // result, as no state is kept here.
    const bool isOn = Clicked(rect) != value;
    const float mark = rect.height - 6;
    Box({rect.x, rect.y, rect.width, rect.height}, kFace.WithAlpha(0.6f));
    Box({rect.x + 3, rect.y + 3, mark, mark}, kEdge);
    Box({rect.x + 5, rect.y + 5, mark - 4, mark - 4}, isOn ? kFaceOn : kField);
    Text({rect.x + mark + 4, rect.y, rect.width - mark - 4, rect.height}, caption, textColor, 0);
    Remember(Control::Kind::Toggle, caption, rect, isOn);
    return isOn;
}

void Gui::Label(GuiRect rect, std::string_view text) {
    Text(rect, text, textColor, 0);
    Remember(Control::Kind::Label, text, rect);
}

bool Gui::CanShow(char32_t character) {
    return GuiFont().Has(character);
}

void Gui::Picture(GuiRect rect, const Region& region, Color color) {
    quads.push_back({ToPixels(rect), region, color});
}

void Gui::BeginArea(GuiRect rect) {
    // Starts at a fixed place whatever group is open. EndArea pops it without growing the group
    // around it, so an area takes no room there.
    groups.push_back({.x = rect.x, .y = rect.y, .fixedWidth = rect.width, .right = rect.x + rect.width});
}

void Gui::EndArea() {
    if (!groups.empty()) {
        groups.pop_back();
    }
}

void Gui::BeginHorizontal() {
    // A size of zero asks just for the next free spot; the group takes its room when it ends.
    const GuiRect at = Place(0, 0);
    const float right = groups.empty() ? ScreenSize().x : groups.back().right;
    groups.push_back({.isHorizontal = true, .x = at.x, .y = at.y, .right = right});
}

void Gui::EndHorizontal() {
    if (groups.empty()) {
        return;
    }
    // Copied before the pop destroys it. The ended group then counts as a single control in the
    // group around it.
    const Group ended = groups.back();
    groups.pop_back();
    const GuiRect rect{ended.x, ended.y, ended.width, ended.height};
    if (!groups.empty()) {
        Grow(groups.back(), rect);
    }
    lastRect = rect;
}

void Gui::BeginVertical(float width) {
    const GuiRect at = Place(0, 0);
    const float right = width > 0 ? at.x + width : (groups.empty() ? ScreenSize().x : groups.back().right);
    // Width starts at the fixed width and Grow can only raise it, so narrow contents still leave
    // the column its full width.
    groups.push_back({.x = at.x, .y = at.y, .fixedWidth = width, .width = width, .right = right});
}

void Gui::EndVertical() {
    // The same ending serves both, because the group itself records its direction.
    EndHorizontal();
}

GuiRect Gui::Place(float width, float height) {
    if (groups.empty()) {
        return {0, 0, width, height};
    }
    const Group& group = groups.back();
    return group.isHorizontal ? GuiRect{group.x + group.width, group.y, width, height}
                              : GuiRect{group.x, group.y + group.height, width, height};
}

void Gui::Grow(Group& group, GuiRect rect) {
    // The gap is added along the group's direction, ready for the next control. In a row at x 10,
    // a button 50 wide makes the width 52, so the next starts at 62. Across it, the largest
    // control counts.
    if (group.isHorizontal) {
        group.width = rect.x + rect.width - group.x + kGap;
        group.height = std::max(group.height, rect.y + rect.height - group.y);
    } else {
        group.height = rect.y + rect.height - group.y + kGap;
        group.width = std::max(group.width, rect.x + rect.width - group.x);
    }
}

bool Gui::LayoutButton(std::string_view caption) {
    float width = TextWidth(caption) + 2 * kPadding + 6;
    // A column of fixed width sets the button's width outright, even if the caption is wider and
    // gets cut.
    if (!groups.empty() && !groups.back().isHorizontal && groups.back().fixedWidth > 0) {
        width = groups.back().fixedWidth;
    } else if (!groups.empty() && groups.back().isHorizontal) {
        // The caption button of a row takes what the row has left, as far as its column allows.
        width = std::max(width, groups.back().right - Place(0, 0).x);
    }
    // Place must come before Grow, which moves the free spot past this control.
    const GuiRect rect = Place(width, kLineHeight);
    const bool clicked = Button(rect, caption);
    if (!groups.empty()) {
        Grow(groups.back(), rect);
    }
    lastRect = rect;
    return clicked;
}

void Gui::LayoutLabel(std::string_view text, bool expands) {
    float width = TextWidth(text) + 2 * kPadding;
    if (expands && !groups.empty()) {
        // A text wider than the space left keeps its own width and runs past the group's right
        // side.
        width = std::max(width, groups.back().right - Place(0, 0).x);
    }
    const GuiRect rect = Place(width, kLineHeight);
    Label(rect, text);
    if (!groups.empty()) {
        Grow(groups.back(), rect);
    }
    lastRect = rect;
}

std::string Gui::LayoutTextField(std::string_view id, std::string_view text) {
    std::string value(text);
    const GuiRect rect = Place(kFieldWidth, kLineHeight);
    // Taking the focus discards pending keys, so that text typed for another field does not land
    // in this one.
    if (Clicked(rect)) {
        focusedField = id;
        typed.clear();
        erased = 0;
    }
    const bool hasFocus = focusedField == id;
    if (hasFocus) {
        // Erasing comes first, because Backspace counts here only while no typed text is pending.
        // With "abc", a backspace and then "x" give "abx". The edits are used up, so the caller
        // must pass the returned text in next time.
        for (; erased > 0; --erased) {
            EraseLast(value);
        }
        value += std::exchange(typed, {});
    }
    Box(rect, hasFocus ? kFocus : kEdge);
    Box({rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2}, kField);
    Text(rect, value, textColor, 0);
    Remember(Control::Kind::TextField, value, rect, hasFocus, id);
    if (!groups.empty()) {
        Grow(groups.back(), rect);
    }
    lastRect = rect;
    return value;
}

void Gui::LayoutTextArea(std::string_view text, float minimumWidth, Vec2& scroll) {
    const GuiRect at = Place(0, 0);
    const Vec2 screen = ScreenSize();
    // At least the width asked for, but never past the screen's edge.
    const float width = std::max(
        1.0f, std::min(std::max(minimumWidth, groups.empty() ? 0 : groups.back().right - at.x), screen.x - at.x));
    const float height = std::max(kLineHeight, screen.y - at.y);
    const GuiRect rect{at.x, at.y, width, height};
    for (const auto& [point, notches] : std::exchange(wheels, {})) {
        if (ToPixels(rect).Contains(point)) {
            // Scroll grows downward, so positive notches move back toward the start.
            scroll.y -= notches * kNotch;
        }
    }
    // A little short of the padded width, so that a line whose letters kern wider than they measure alone still fits.
    const auto& lines = WrapLines(text, width - 3 * kPadding);
    const float contentHeight = static_cast<float>(lines.size()) * kLineHeight;
    // Clamped on each call, as the text may have shrunk since. With 600 units of lines in a view
    // of 200, scroll ends at 400; text that fits stays at 0.
    scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, contentHeight - height));
    Box(rect, kField.WithAlpha(0.75f));
    // Lines move whole: a scroll of 50 puts the line with index 2 at the very top.
    const auto first = static_cast<std::size_t>(scroll.y / kLineHeight);
    const auto visible = static_cast<std::size_t>(height / kLineHeight);
    for (std::size_t line = first; line < std::min(lines.size(), first + visible); ++line) {
        const float y = rect.y + static_cast<float>(line - first) * kLineHeight;
        const auto [begin, end] = lines[line];
        Text({rect.x, y, rect.width, kLineHeight}, text.substr(begin, end - begin), textColor, 0);
    }
    // Scripts read the text area whole.
    Remember(Control::Kind::TextArea, text, rect);
    if (!groups.empty()) {
        Grow(groups.back(), rect);
    }
    lastRect = rect;
}

void Gui::Space(float units) {
    // Takes room along the group's direction and none across it, so a space in a row does not make
    // the row taller.
    const GuiRect rect = Place(groups.empty() || groups.back().isHorizontal ? units : 0,
                               groups.empty() || !groups.back().isHorizontal ? units : 0);
    if (!groups.empty()) {
        Grow(groups.back(), rect);
        // A space adds no gap of its own.
        (groups.back().isHorizontal ? groups.back().width : groups.back().height) -= kGap;
    }
}

void Gui::FlexibleSpace() {
    // Rows are laid out from their left, so what is left of them is already empty.
}

bool Gui::TakesPress(Vec2 screenPoint) {
    const Vec2 point{screenPoint.x, ScreenPixels().y - screenPoint.y};
    // Tested against the last pass, which is what the user sees. Labels let the press through to
    // the scene.
    const auto hit = std::ranges::find_if(shown, [&](const Control& control) {
        return control.kind != Control::Kind::Label && control.pixels.Contains(point);
    });
    // A press anywhere but on the focused field ends its focus. Another field gains it later, when
    // its click completes in LayoutTextField.
    if (hit == shown.end() || hit->kind != Control::Kind::TextField || hit->id != focusedField) {
        focusedField.clear();
    }
    // A text area holds the press back from the scene but starts no click.
    if (hit == shown.end() || hit->kind == Control::Kind::TextArea) {
        return hit != shown.end();
    }
    isPressed = true;
    pressedAt = point;
    return true;
}

void Gui::Release(Vec2 screenPoint) {
    // A release counts only after a press that the GUI took. Press and release may come in
    // different frames, since no pass clears isPressed.
    if (std::exchange(isPressed, false)) {
        clicks.emplace_back(pressedAt, Vec2{screenPoint.x, ScreenPixels().y - screenPoint.y});
    }
}

void Gui::EnterText(std::string_view text) {
    if (HasTextFocus()) {
        typed += text;
    }
}

void Gui::Backspace() {
    if (!HasTextFocus()) {
        return;
    }
    // Pending typed text goes first; once that is empty, the count tells the field how much of its
    // own text to erase.
    if (typed.empty()) {
        ++erased;
    } else {
        EraseLast(typed);
    }
}

bool Gui::TakesWheel(Vec2 screenPoint, float notches) {
    const Vec2 point{screenPoint.x, ScreenPixels().y - screenPoint.y};
    // Labels count here, unlike in TakesPress.
    const bool isOver =
        std::ranges::any_of(shown, [&](const Control& control) { return control.pixels.Contains(point); });
    if (isOver) {
        wheels.emplace_back(point, notches);
    }
    return isOver;
}

float Gui::TakeWheel(GuiRect rect) {
    const GuiRect pixels = ToPixels(rect);
    float units = 0;
    std::erase_if(wheels, [&](const std::pair<Vec2, float>& wheel) {
        const bool isOver = pixels.Contains(wheel.first);
        // The sign flips because units run down: 2 notches over the rectangle give -120. Turns
        // elsewhere stay queued for others.
        units -= isOver ? wheel.second * kNotch : 0;
        return isOver;
    });
    return units;
}

void Gui::Run(Phase phase) {
    // After the layout, so that what floats beside the scene's widgets finds them where they are drawn.
    if (phase == Phase::Effects) {
        RunPass();
    }
}

void Gui::RunPass() {
    quads.clear();
    controls.clear();
    groups.clear();
    // Reset once for the pass, not for each hook, so UseEvent in one hook also holds clicks back
    // from the hooks after it.
    isEventUsed = false;
    std::erase_if(hooks, [](const Ref<Component>& hook) { return !hook; });
    // By index, since a hook may bring another.
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        // Held by a copy, since a Join from inside the hook may move the vector's elements.
        const Ref<Component> hook = hooks[i];
        if (hook && hook->IsActiveAndEnabled()) {
            // Each hook starts from the same state, so a scale, a colour or a group left open by
            // one does not reach the next.
            scale = 1;
            textColor = kWhite;
            groups.clear();
            Guarded([&] { dynamic_cast<Hook&>(*hook).OnGui(*this); });
        }
    }
    scale = 1;
    // Input that no control took lasts for one pass. Kept longer, a click could set off a control
    // that appears there later.
    clicks.clear();
    wheels.clear();
    // A focused field that was not drawn in this pass loses the focus, so the GUI does not go on
    // holding the keys for it.
    if (std::ranges::none_of(controls, [&](const Control& control) {
            return control.kind == Control::Kind::TextField && control.id == focusedField;
        })) {
        focusedField.clear();
    }
    // Until here, the lists of the previous pass stay in place. The swap also hands their storage
    // to the next pass, which clears it before use.
    drawn.swap(quads);
    shown.swap(controls);
}

void Gui::Draw(Painter& painter) const {
    if (drawn.empty()) {
        return;
    }
    // The quads are placed on the screen, so the painter's own transform and alpha must not apply.
    // Both are put back at the end for whatever is painted next.
    const Affine toWorld = std::exchange(painter.toWorld, Affine{});
    const float alpha = std::exchange(painter.alpha, 1.0f);
    const float height = ScreenPixels().y;
    const Camera& camera = Camera::Main();
    for (const Quad& quad : drawn) {
        // Turns the rectangle to the camera's upward y. With a screen 600 high, a quad at y 100
        // and 50 high spans 450 to 500.
        const Vec2 low = camera.ScreenToWorld({quad.pixels.x, height - quad.pixels.y - quad.pixels.height}).XY();
        const Vec2 high = camera.ScreenToWorld({quad.pixels.x + quad.pixels.width, height - quad.pixels.y}).XY();
        painter.Fill({low, high}, quad.region, quad.color);
    }
    painter.toWorld = toWorld;
    painter.alpha = alpha;
}

}  // namespace Engine
