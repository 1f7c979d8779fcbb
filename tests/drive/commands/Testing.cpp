// The QA overlay's controls, found by their captions.

#include <algorithm>

#include "drive/Command.h"
#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"
#include "engine/widgets/Gui.h"
#include "engine/widgets/Input.h"

namespace Drive {
namespace {

using namespace Engine;

const Gui::Control* FindControl(std::string_view caption, std::string_view id = {}) {
    const Gui* gui = Provided<Gui>();
    if (gui == nullptr) {
        return nullptr;
    }
    const auto& controls = gui->Controls();
    const auto found = std::ranges::find_if(controls, [&](const Gui::Control& control) {
        return id.empty() ? control.caption == caption : control.id == id;
    });
    return found == controls.end() ? nullptr : &*found;
}

const Gui::Control& ControlOf(std::string_view caption, std::string_view id = {}) {
    const Gui::Control* control = FindControl(caption, id);
    if (control == nullptr) {
        throw std::runtime_error(Format("the GUI shows no \"{}\"", id.empty() ? caption : id));
    }
    return *control;
}

void TapControl(Driver& driver, const Gui::Control& control) {
    const GuiRect& pixels = control.pixels;
    const Vec2 middle{pixels.x + pixels.width / 2, Camera::Main().ScreenSize().y - pixels.y - pixels.height / 2};
    driver.Tap(Camera::Main().ScreenToWorld(middle).XY());
}

void TapGui(const Invocation& call) {
    TapControl(call.driver, ControlOf(call.arguments[0].text));
}

void ExpectGui(const Invocation& call) {
    ControlOf(call.arguments[0].text);
}

void ExpectNoGui(const Invocation& call) {
    if (FindControl(call.arguments[0].text) != nullptr) {
        throw std::runtime_error(Format("the GUI shows \"{}\"", call.arguments[0].text));
    }
}

/// Types into the first field of a hook row, in place of what it held.
void TypeGui(const Invocation& call) {
    const std::string id = call.arguments[0].text + "#" + (call.arguments.size() > 2 ? call.arguments[2].text : "0");
    const Gui::Control& field = ControlOf({}, id);
    const std::size_t held = field.caption.size();
    TapControl(call.driver, field);
    for (std::size_t i = 0; i < held; ++i) {
        Input::Main().PressKey(Key::Backspace);
    }
    Input::Main().EnterText(call.arguments[1].text);
    call.driver.RunFrames(2);
}

void PrintGui(const Invocation& call) {
    if (const Gui* gui = Provided<Gui>()) {
        for (const Gui::Control& control : gui->Controls()) {
            call.output << Format("{:.0f},{:.0f} {:.0f}x{:.0f} {}\n", control.pixels.x, control.pixels.y,
                                  control.pixels.width, control.pixels.height,
                                  control.caption.substr(0, control.caption.find('\n')));
        }
    }
}

/// Restarts as a QA build, or as another build configuration, perhaps as a development run.
void RestartAs(const Invocation& call) {
    App::Options& options = call.driver.ChangeOptions();
    options.buildConfiguration = call.arguments[0].text;
    options.isDevelopmentRun = call.arguments.size() > 1 && call.arguments[1].text == "development";
    call.driver.Restart();
}

const CommandSet kCommands{
    {"restart-as CONFIGURATION [development]", "Restart as this build configuration (QA, Release)", RestartAs},
    {"gui-tap CAPTION", "Tap the GUI's control with this caption", TapGui},
    {"expect-gui CAPTION", "Fail unless the GUI shows a control with this caption", ExpectGui},
    {"expect-no-gui CAPTION", "Fail if the GUI shows a control with this caption", ExpectNoGui},
    {"gui-type ROW TEXT [SLOT]", "Type into the field of a hook row (the first, or SLOT from 0)", TypeGui},
    {"gui", "Print the GUI's controls, in pixels from the top left", PrintGui},
};

}  // namespace
}  // namespace Drive
