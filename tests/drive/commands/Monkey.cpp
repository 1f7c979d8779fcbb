#include <algorithm>
#include <random>

#include "drive/Targets.h"
#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphic.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Gui.h"

namespace Drive {
namespace {

using namespace Engine;

/// Handles the game at random, and fails when that leaves a blank screen or one with nothing to press. It has its own
/// random source, so that it does not disturb the game's.
class Monkey {
public:
    explicit Monkey(Driver& driver) : driver(driver), random(driver.GetOptions().seed + Time::Frame()) {}

    void Step(int stepsLeft);

private:
    enum class Action { Tap, Hold, Drag, Back };

    static constexpr std::array kActions{Action::Tap, Action::Tap, Action::Tap,  Action::Tap,  Action::Tap,
                                         Action::Tap, Action::Tap, Action::Hold, Action::Drag, Action::Back};
    /// Mostly short, to catch the game in the middle of something.
    static constexpr std::array kPauseFrames{0, 0, 0, 1, 2, 5, 10, 15, 30, 75};
    static constexpr float kLongestHold = 1.5f;
    static constexpr float kChanceToAimAtAButton = 0.7f;
    static constexpr int kStepsBetweenChecks = 50;

    static std::vector<Ref<Button>> PressableButtons();

    // The standard distributions differ between libraries, and a seed must give the same run everywhere.
    float Fraction() { return static_cast<float>(random()) / static_cast<float>(std::mt19937::max()); }
    auto Pick(const auto& choices) { return choices[random() % choices.size()]; }

    Vec2 AnyPoint() { return Camera::Main().WorldArea().At({Fraction(), Fraction()}); }
    Vec2 Aim();
    void Act();
    void CheckScreen();

    Driver& driver;
    std::mt19937 random;
};

std::vector<Ref<Button>> Monkey::PressableButtons() {
    std::vector<Ref<Button>> buttons = FindAllInScene<Button>();
    std::erase_if(buttons, [](const Ref<Button>& button) {
        return !button->CanClick() || !IsShown(button->GetNode()) || !IsReachable(button->GetNode());
    });
    return buttons;
}

Vec2 Monkey::Aim() {
    const auto buttons = Fraction() < kChanceToAimAtAButton ? PressableButtons() : std::vector<Ref<Button>>();
    return buttons.empty() ? AnyPoint() : MiddleOf(Pick(buttons)->GetNode());
}

void Monkey::Act() {
    const Vec2 point = Aim();
    switch (Pick(kActions)) {
        case Action::Tap: return driver.Tap(point);
        case Action::Hold: return driver.Hold(point, Fraction() * kLongestHold);
        case Action::Drag: return driver.Drag(point, AnyPoint());
        case Action::Back: return driver.PressBack();
    }
}

void Monkey::CheckScreen() {
    const auto isShown = [](const Ref<Graphic>& graphic) { return IsShown(graphic->GetNode()); };
    driver.RunUntil([&] { return driver.HasQuit() || std::ranges::any_of(FindAllInScene<Graphic>(), isShown); },
                    "a screen that is not blank");
    driver.RunUntil([&] { return driver.HasQuit() || !PressableButtons().empty(); }, "a button to press");
}

void Monkey::Step(int stepsLeft) {
    Act();
    driver.RunFrames(Pick(kPauseFrames));
    if (stepsLeft % kStepsBetweenChecks == 0) {
        CheckScreen();
    }
    if (driver.HasQuit()) {
        driver.Restart();
    }
}

void RunMonkey(const Invocation& call) {
    Monkey monkey(call.driver);
    const int steps = call.arguments[0].Integer();
    for (int step = 1; step <= steps; ++step) {
        try {
            monkey.Step(steps - step);
        } catch (const std::exception& failure) {
            throw std::runtime_error(Format("step {}: {}", step, failure.what()));
        }
    }
}

bool IsReachableNow(std::string_view pathEnd) {
    const std::vector<Ref<Node>> shown = FindShown({.text = std::string(pathEnd)});
    return std::ranges::any_of(shown, [](const Ref<Node>& node) { return IsReachable(*node); });
}

/// A toggle of the GUI that is on, such as one of the QA overlay's: what it opens lies over the game and takes the taps
/// that are meant for the game below.
const Gui::Control* OpenGuiToggle() {
    const Gui* gui = Provided<Gui>();
    if (gui == nullptr) {
        return nullptr;
    }
    const auto isOpen = [](const Gui::Control& control) {
        return control.kind == Gui::Control::Kind::Toggle && control.isOn;
    };
    const auto found = std::ranges::find_if(gui->Controls(), isOpen);
    return found == gui->Controls().end() ? nullptr : &*found;
}

/// Leaves whatever is open by the ways a player has: the back key, giving up a game, and the buttons that lead home,
/// the online results' among them. A tester's overlay is put away first.
/// Fails if the map has not come back, uncovered, after as many tries as any screen should need.
void GoHome(const Invocation& call) {
    // Tried in this order; the back key when none of them is there.
    static constexpr std::array kWaysOut{"Panel/Stay", "Panel/Forfeit", "Panel/GiveUp", "Victory/Home",
                                         "Loss/Home",  "Leave",         "BoxOpening",   "HomeTab"};
    constexpr int kTries = 40;
    constexpr float kPause = 1.5f;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (const Gui::Control* toggle = OpenGuiToggle()) {
            call.driver.Tap(MiddleOf(*toggle));
            call.driver.RunFrames(2);
            continue;
        }
        if (FindShown({.text = "Pages/Home"}).size() == 1 && IsReachableNow("HomeTab") &&
            IsReachableNow("SettingsButton")) {
            return;
        }
        const auto way = std::ranges::find_if(kWaysOut, IsReachableNow);
        if (way == kWaysOut.end()) {
            call.driver.PressBack();
        } else {
            call.driver.Tap(MiddleOf(*FindShown({.text = *way}).back()));
        }
        call.driver.RunSeconds(kPause);
    }
    throw std::runtime_error("the map did not come back");
}

const CommandSet kMonkeyCommands{
    {"monkey STEPS", "Tap, hold, drag and go back at random; restarts the game if that quits it", RunMonkey},
    {"home", "Put the QA overlay away, then go back to the map by the back key and the buttons that lead there",
     GoHome},
};

}  // namespace
}  // namespace Drive
