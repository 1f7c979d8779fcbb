#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/widgets/Pointer.h"

namespace Engine {

class InputField;

enum class Key { Back, Enter, Backspace };

/// The player's one pointer and keys. The host, or a script in its place, queues what happens; the next frame begins
/// by handing it, in order, to the widgets.
class Input : public System {
public:
    static Input& Main() { return Shared<Input>(); }

    // Points are on the screen, in pixels from its lower left.

    void PressPointer(Vec2 point);
    void MovePointer(Vec2 point);
    void ReleasePointer(Vec2 point);
    /// Ends a press without a click, as when the window loses the pointer.
    void CancelPointer();
    /// Positive is away from the user.
    void TurnWheel(Vec2 point, float notches);
    void PressKey(Key key);
    /// Typed or pasted UTF-8, for the field that has the focus.
    void EnterText(std::string text);

    /// True throughout the frame that the key's press was handed to.
    bool WentDown(Key key) const;
    Vec2 PointerPosition() const { return pointer; }
    /// True throughout the frame in which a press of the pointer ended.
    bool WasReleased() const { return release.has_value(); }
    /// Whether the press that ended this frame moved far enough to be a drag; false when none ended.
    bool WasDragReleased() const { return release && release->wasDrag; }
    /// Whether the press that ended this frame was one that the GUI held.
    bool WasGuiReleased() const { return release && release->onGui; }
    /// The node whose handlers took the click of this frame, or none.
    Ref<Node> ClickedNode() const { return release ? release->clicked : nullptr; }
    /// For a handler told of this frame's click that does not take it, as a button that was held instead.
    void DeclineClick() {
        if (release) {
            release->clicked = nullptr;
        }
    }

    /// An overlay of the platform's own, such as a store's sheet, that holds the screen: while it lives, the back key
    /// goes to `onBack` alone, and `WentDown(Key::Back)` is false for everyone else.
    void ClaimBackKey(Ref<Node> owner, std::function<void()> onBack);
    void ReleaseBackKey(const Node& owner);

    /// The field that takes text, if any.
    Ref<InputField> Focus() const { return focus; }
    void SetFocus(Ref<InputField> field) { focus = field; }

    void Run(Phase phase) override;

private:
    struct Press {
        PointerEvent event;
        /// The nodes whose handlers have the press and the drag.
        Ref<Node> pressed;
        Ref<Node> dragged;
        bool hasMoved = false;
    };

    void Down();
    void Move(Vec2 point);
    void Up(bool mayClick);

    struct Release {
        bool wasDrag = false;
        bool onGui = false;
        Ref<Node> clicked;
    };

    std::vector<std::function<void()>> queue;
    /// The GUI holds the press.
    bool isGuiPress = false;
    std::optional<Release> release;
    std::vector<Key> keysDown;
    Vec2 pointer;
    std::optional<Press> press;
    Ref<InputField> focus;
    Ref<Node> backKeyOwner;
    std::function<void()> onBackClaimed;
};

}  // namespace Engine
