#include "qa/zekko/Navigation.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Input.h"
#include "foundation/core/Poller.h"
#include "foundation/core/SceneHelpers.h"
#include "qa/zekko/AutomatedTestManager.h"

namespace Zekko::AutomatedTesting {

using namespace Engine;

namespace {

/// The sequences that navigators record for, shared by all of them.
struct Listening {
    std::vector<Navigator::INavigationActionListener*> listeners;
};

std::vector<Navigator::INavigationActionListener*>& Listeners() {
    return Shared<Listening>().listeners;
}

}  // namespace

void NavigationAction::Describe(TypeBuilder<NavigationAction>& type) {
    type.Field("serializedFieldStorage", &NavigationAction::serializedFieldStorage, NonPublic{});
}

void NavigationAction::Call(std::shared_ptr<NavigationAction> self) {
    const Ref<AutomatedTestManager> manager = AutomatedTestManager::Instance();
    if (!manager) {
        throw std::runtime_error("A replayed action needs an AutomatedTestManager in the scene");
    }
    manager->AddGUIDrawer(std::move(self));
    OnCall();
}

void Navigator::StartListeningAndRecording(INavigationActionListener& listener) {
    Listeners().push_back(&listener);
    OnStartListeningAndRecording();
}

void Navigator::StopListeningAndRecording(INavigationActionListener& listener) {
    auto& listeners = Listeners();
    if (const auto found = std::ranges::find(listeners, &listener); found != listeners.end()) {
        listeners.erase(found);
    }
    OnStopListeningAndRecording();
}

void Navigator::RegisterAction(NavigationAction& action) {
    action.Parse();
    for (INavigationActionListener* listener : std::vector(Listeners())) {
        listener->OnExecutedNavigation(action);
    }
}

ULVARO_REGISTER(ButtonNavigator::ButtonNavigationAction);

void ButtonNavigator::ButtonNavigationAction::Describe(TypeBuilder<ButtonNavigationAction>& type) {
    type.Base<NavigationAction>()
        .Field("buttonName", &ButtonNavigationAction::buttonName)
        .Field("button", &ButtonNavigationAction::button);
}

ButtonNavigator::ButtonNavigationAction::ButtonNavigationAction(Ref<Button> pressed)
    : buttonName(pressed ? pressed->GetNode().Name() : ""), button(pressed) {}

void ButtonNavigator::ButtonNavigationAction::OnCall() {
    if (button && button->CanClick()) {
        button->Click();
    }
}

void ButtonNavigator::ButtonNavigationAction::OnGUI(Gui& gui) {
    const Ref<AutomatedTestManager> manager = AutomatedTestManager::Instance();
    if (!button || !manager || !manager->zekkoResources || !manager->zekkoResources->tapTexture) {
        return;
    }
    const Vec2 at = gui.FromWorld(button->GetNode().Position());
    constexpr float kSize = 300;
    gui.Picture({at.x - kSize / 2, at.y - kSize / 2, kSize, kSize}, manager->zekkoResources->tapTexture->GetRegion());
}

ULVARO_REGISTER(ButtonNavigator);

void ButtonNavigator::Describe(TypeBuilder<ButtonNavigator>& type) {
    type.Base<Navigator>().Field("pollId", &ButtonNavigator::pollId, Transient{});
}

void ButtonNavigator::Poll() {
    // A poll ends when it has called back, so a new one catches the next release. Its id is drawn aside, or every
    // recorded tap would move the game's random source, and a replay, which polls nothing, would draw otherwise.
    const Random::Aside aside;
    pollId = Core::Poller::Poll([] { return Input::Main().WasReleased(); }, [this] { OnMouseUp(); }, 0);
}

void ButtonNavigator::StopPoll() {
    if (!pollId.empty()) {
        Core::Poller::StopPoll(std::exchange(pollId, {}));
    }
}

void ButtonNavigator::OnMouseUp() {
    // Only a tap that the game took as a click on one of its buttons: not the end of a drag, nor a press that the GUI
    // held, nor a release away from where the press began.
    const Input& input = Input::Main();
    if (const Ref<Node> clicked = input.ClickedNode(); clicked && !input.WasDragReleased() && !input.WasGuiReleased()) {
        Log::Info("Tapped " + clicked->Path());
        if (const Ref<Button> button = Core::GetComponentInParents<Button>(*clicked)) {
            try {
                OnButtonPressed(button);
            } catch (const std::exception& error) {
                // The recording goes on, as the banner says it does.
                Log::Error(std::string("A tap was not recorded: ") + error.what());
            }
        }
    }
    Poll();
}

void ButtonNavigator::OnButtonPressed(Ref<Button> button) {
    ButtonNavigationAction action(button);
    RegisterAction(action);
}

int TestableRandom::Range(int from, int to) {
    return Random::Integer(from, to);
}

float TestableRandom::Range(float from, float to) {
    return Random::Real(from, to);
}

}  // namespace Zekko::AutomatedTesting
