#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/graphics/Atlas.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

class Painter;

/// A rectangle of the GUI, from its top left corner, with y downward.
struct GuiRect {
    constexpr bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const GuiRect&) const = default;

    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// An interface drawn afresh on every pass, over everything else, by the components that join it: what they draw on a
/// pass is what shows and what takes the pointer until the next. A press that lands on one of its controls never
/// reaches the widgets of the scene. Its points are in GUI units from the top left of the screen, y downward; a unit
/// is a pixel times the matrix's scale.
class Gui : public System {
public:
    /// A component that draws on every pass, in the order that they joined.
    class Hook {
    public:
        virtual ~Hook() = default;
        virtual void OnGui(Gui& gui) = 0;
    };

    /// One control of the last pass, in pixels.
    struct Control {
        enum class Kind { Button, Toggle, TextField, TextArea, Label };

        Kind kind = Kind::Label;
        std::string caption;
        /// Of a text field.
        std::string id;
        GuiRect pixels;
        bool isOn = false;
    };

    static Gui& Main() { return Shared<Gui>(); }

    /// The component must be a `Hook`. It takes part while it is active and enabled, for as long as it lives.
    void Join(Component& component);

    /// Pixels per unit. A pass begins at the identity, which is 1.
    void SetScale(float scale);
    float Scale() const { return scale; }
    /// Of the screen, in pixels.
    Vec2 ScreenPixels() const;
    /// Of the screen, in units at the present scale.
    Vec2 ScreenSize() const { return ScreenPixels() / scale; }
    /// From a point of the world.
    Vec2 FromWorld(Vec3 point) const;

    // Controls at fixed places. Each gives true on the pass that a press and a release on it, in one frame or
    // several, complete.
    bool Button(GuiRect rect, std::string_view caption);
    bool Toggle(GuiRect rect, bool value, std::string_view caption);
    void Label(GuiRect rect, std::string_view text);
    void Picture(GuiRect rect, const Region& region, Color color = kWhite);
    void Fill(GuiRect rect, Color color) { Box(rect, color); }
    /// Whether the GUI's font draws the character, rather than a stand-in.
    static bool CanShow(char32_t character);
    /// Says that the pointer's press of this pass is taken: no control drawn later in the pass reacts to it.
    void UseEvent() { isEventUsed = true; }

    // Controls in the layout. An area holds a column; groups lay what they hold out in a row or a column.
    void BeginArea(GuiRect rect);
    void EndArea();
    void BeginHorizontal();
    void EndHorizontal();
    /// `width` 0 for as wide as what it holds.
    void BeginVertical(float width = 0);
    void EndVertical();
    bool LayoutButton(std::string_view caption);
    /// `expands` takes the rest of its row.
    void LayoutLabel(std::string_view text, bool expands = true);
    /// `id` tells fields apart across passes. Gives the text as it is now.
    std::string LayoutTextField(std::string_view id, std::string_view text);
    /// Many lines, at least `minimumWidth` wide, in a view scrolled by `scroll` (units); a line wider than the view
    /// goes on below, and only the lines in view are drawn. The wheel over it scrolls it.
    void LayoutTextArea(std::string_view text, float minimumWidth, Vec2& scroll);
    void Space(float units);
    void FlexibleSpace();
    /// Of a line of text, in units, up to the end of its last word.
    float TextWidth(std::string_view text) const;
    /// Where the lines of `text` begin and end once each is broken to fit `width`, as a text area breaks them: after
    /// the last space that fits, or inside a word wider than that. Kept for the next pass while the text and width
    /// stay the same.
    const std::vector<std::pair<std::size_t, std::size_t>>& WrapLines(std::string_view text, float width);
    /// The rectangle of the control last laid out.
    GuiRect LastRect() const { return lastRect; }

    /// Of labels, and of the captions of controls.
    Color textColor = kWhite;

    /// What the last pass drew, for scripts that look at the screen.
    const std::vector<Control>& Controls() const { return shown; }

    // From the input. Points are pixels from the lower left, as the input has them.
    /// True when the point lies on a control of the last pass, which then holds the press.
    bool TakesPress(Vec2 screenPoint);
    void Release(Vec2 screenPoint);
    /// True when a text field of the GUI has the keys.
    bool HasTextFocus() const { return !focusedField.empty(); }
    void EnterText(std::string_view text);
    void Backspace();
    /// True when the wheel turned over a control of the last pass.
    bool TakesWheel(Vec2 screenPoint, float notches);
    /// How far the wheel turned over the rectangle since the last pass, in units down; a text area in it no longer
    /// hears of that.
    float TakeWheel(GuiRect rect);

    void Run(Phase phase) override;
    /// Puts the last pass's drawing on top of the scene's.
    void Draw(Painter& painter) const;

    static constexpr float kLineHeight = 20;
    /// Between the controls of a group.
    static constexpr float kGap = 2;
    static constexpr float kTextSize = 13;

private:
    struct Quad {
        GuiRect pixels;
        Region region;
        Color color;
    };

    struct Group {
        bool isHorizontal = false;
        float x = 0;
        float y = 0;
        float fixedWidth = 0;
        /// How far what it holds reaches.
        float width = 0;
        float height = 0;
        /// Of its area, for what expands.
        float right = 0;
    };

    void RunPass();
    GuiRect Place(float width, float height);
    void Grow(Group& group, GuiRect rect);
    GuiRect ToPixels(GuiRect rect) const;
    bool Clicked(GuiRect rect);
    void Box(GuiRect rect, Color color);
    void Text(GuiRect rect, std::string_view text, Color color, float alignment = 0.5f);
    void Remember(Control::Kind kind, std::string_view caption, GuiRect rect, bool isOn = false,
                  std::string_view id = {});

    std::vector<Ref<Component>> hooks;
    float scale = 1;
    std::vector<Quad> quads;
    std::vector<Quad> drawn;
    std::vector<Control> controls;
    std::vector<Control> shown;
    std::vector<Group> groups;
    GuiRect lastRect;

    // The pointer, in pixels from the top left.
    bool isPressed = false;
    Vec2 pressedAt;
    std::vector<Vec2> releases;
    std::vector<std::pair<Vec2, Vec2>> clicks;
    std::vector<std::pair<Vec2, float>> wheels;
    bool isEventUsed = false;

    std::string focusedField;
    std::string typed;
    int erased = 0;

    std::map<std::string, float, std::less<>> characterWidths;
    std::string wrappedText;
    float wrappedWidth = -1;
    std::vector<std::pair<std::size_t, std::size_t>> wrappedLines;
};

}  // namespace Engine
