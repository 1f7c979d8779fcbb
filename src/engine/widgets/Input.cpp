/*
 * Queues pointer, key and text events as closures and runs them in order in the next input phase,
 * where a GUI that wants a press, a wheel turn or text gets it ahead of the scene's nodes. A press
 * lasts from Down through Move to Up, and is held either in `press` for nodes or in `isGuiPress`
 * for the GUI. Run clears the keys and the release of the last frame before it hands out the
 * queue, so both stay readable in between.
 */
#include "engine/widgets/Input.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/widgets/Gui.h"
#include "engine/widgets/HitTest.h"
#include "engine/widgets/InputField.h"

namespace Engine {
namespace {

/// How far the pointer must move, in world units, for a press to become a drag.
constexpr float kDragThreshold = 20 / kUnitsPerWorldUnit;

template <class Handler>
bool IsListening(const Ref<Handler>& handler) {
    return handler && handler.template As<Component>()->IsActiveAndEnabled();
}

// Climbs from the node towards the root and stops at the first one with a listening handler. The
// result is null when there is none, or when the node was null to begin with.
template <class Handler>
Ref<Node> NearestWith(Ref<Node> node) {
    while (node && std::ranges::none_of(node->FindAll<Handler>(), IsListening<Handler>)) {
        node = node->Parent();
    }
    return node;
}

template <class Handler, class Parameter, class Argument>
void Tell(Ref<Node> node, void (Handler::*hook)(Parameter), const Argument& argument) {
    if (!node) {
        return;
    }
    // Who hears is settled first, so that a click which disables its own button still reaches the button's neighbours.
    std::vector<Ref<Handler>> handlers = node->FindAll<Handler>();
    std::erase_if(handlers, std::not_fn(IsListening<Handler>));
    for (const Ref<Handler>& handler : handlers) {
        if (handler) {
            Guarded([&] { (*handler.*hook)(argument); });
        }
    }
}

}  // namespace

void Input::PressPointer(Vec2 point) {
    queue.emplace_back([this, point] {
        // Ends a press that is still open, without a click, so that two never overlap.
        Up(false);
        pointer = point;
        Down();
    });
}

void Input::MovePointer(Vec2 point) {
    queue.emplace_back([this, point] { Move(point); });
}

void Input::ReleasePointer(Vec2 point) {
    queue.emplace_back([this, point] {
        // The move comes first so that a release far from the last known point still counts as a
        // drag, and the click is tested at the final position.
        Move(point);
        Up(true);
    });
}

void Input::CancelPointer() {
    queue.emplace_back([this] { Up(false); });
}

void Input::TurnWheel(Vec2 point, float notches) {
    queue.emplace_back([point, notches] {
        if (Gui* gui = Provided<Gui>(); gui != nullptr && gui->TakesWheel(point, notches)) {
            return;
        }
        Tell(NearestWith<WheelHandler>(HitAt(Camera::Main().ScreenToWorld(point))), &WheelHandler::OnWheel, notches);
    });
}

void Input::PressKey(Key key) {
    queue.emplace_back([this, key] {
        if (key == Key::Back && backKeyOwner) {
            // Called after the event so that the claim may be released inside it.
            auto onBack = onBackClaimed;
            onBack();
            return;
        }
        // Noted before anyone is asked, so WentDown also holds for a key that goes to a text
        // field. Of these keys a focused GUI is handed Backspace alone, and the scene's field
        // hears of none.
        keysDown.push_back(key);
        if (Gui* gui = Provided<Gui>(); gui != nullptr && gui->HasTextFocus()) {
            if (key == Key::Backspace) {
                gui->Backspace();
            }
        } else if (focus) {
            focus->OnKey(key);
        }
    });
}

void Input::EnterText(std::string text) {
    queue.emplace_back([this, text = std::move(text)] {
        if (Gui* gui = Provided<Gui>(); gui != nullptr && gui->HasTextFocus()) {
            gui->EnterText(text);
        } else if (focus) {
            focus->OnText(text);
        }
    });
}

void Input::ClaimBackKey(Ref<Node> owner, std::function<void()> onBack) {
    backKeyOwner = owner;
    onBackClaimed = std::move(onBack);
}

void Input::ReleaseBackKey(const Node& owner) {
    // A node that has lost the claim to a later owner cannot release it for them.
    if (backKeyOwner.Get() == &owner) {
        backKeyOwner = {};
        onBackClaimed = nullptr;
    }
}

bool Input::WentDown(Key key) const {
    return std::ranges::count(keysDown, key) > 0;
}

void Input::Run(Phase phase) {
    if (phase != Phase::Input) {
        return;
    }
    keysDown.clear();
    release.reset();
    // The queue is swapped out before the loop, so an event that a handler adds meanwhile waits
    // for the next input phase.
    for (const auto& event : std::exchange(queue, {})) {
        Guarded(event);
    }
}

void Input::Down() {
    if (Gui* gui = Provided<Gui>(); gui != nullptr && gui->TakesPress(pointer)) {
        focus = nullptr;
        isGuiPress = true;
        return;
    }
    const Vec3 position = Camera::Main().ScreenToWorld(pointer);
    const Ref<Node> hit = HitAt(position);
    // Cleared before the handlers are told, so that a tapped field can take the focus in its own
    // OnPointerDown.
    focus = nullptr;
    // The two nodes are sought apart: a press on a button inside a scrolling list can belong to
    // the button while its drag belongs to the list.
    press = Press{{position, position, hit}, NearestWith<PressHandler>(hit), NearestWith<DragHandler>(hit)};
    Tell(press->pressed, &PressHandler::OnPointerDown, press->event);
    Tell(press->dragged, &DragHandler::OnDragPossible, press->event);
}

void Input::Move(Vec2 point) {
    // The position is kept even without a press. A point equal to the last one goes no further, so
    // a pointer at rest sends no OnDrag.
    if (std::exchange(pointer, point) == point || !press) {
        return;
    }
    PointerEvent& event = press->event;
    event.position = Camera::Main().ScreenToWorld(point);
    if (!press->hasMoved && Distance(event.position, event.pressPosition) > kDragThreshold) {
        press->hasMoved = true;
        // A drag by another node takes the press away: `pressed` hears its up now and becomes
        // null, so it gets neither a second up nor a click. A node that has both keeps its press
        // to the end.
        if (press->dragged && press->dragged != press->pressed) {
            Tell(std::exchange(press->pressed, nullptr), &PressHandler::OnPointerUp, event);
        }
        Tell(press->dragged, &DragHandler::OnDragBegin, event);
    }
    if (press->hasMoved) {
        Tell(press->dragged, &DragHandler::OnDrag, event);
    }
}

void Input::Up(bool mayClick) {
    if (std::exchange(isGuiPress, false)) {
        if (Gui* gui = Provided<Gui>(); gui != nullptr && mayClick) {
            gui->Release(pointer);
        }
        release = Release{.onGui = true};
        return;
    }
    if (!press) {
        return;
    }
    // Moved out of the member first, so that handlers told below find no press in progress.
    const Press ended = *std::exchange(press, std::nullopt);
    // A press that moved where no node takes drags is not a drag here, and may still click if it
    // ends over the node that was pressed.
    const bool wasDragged = ended.hasMoved && ended.dragged;
    release = Release{.wasDrag = ended.hasMoved};
    // The up comes first, since a button that shrinks while it is pressed may have left the pointer.
    Tell(ended.pressed, &PressHandler::OnPointerUp, ended.event);
    if (wasDragged) {
        Tell(ended.dragged, &DragHandler::OnDragEnd, ended.event);
    } else if (mayClick && NearestWith<PressHandler>(HitAt(ended.event.position)) == ended.pressed) {
        // Set before the handlers are told, so that one of them can still give the click back
        // through DeclineClick.
        release->clicked = ended.pressed;
        Tell(ended.pressed, &PressHandler::OnPointerClick, ended.event);
    }
}

}  // namespace Engine
