#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Gui.h"
#include "qa/zekko/Serialized.h"

// What a tester does, recorded as it happens and played back in a test.
namespace Zekko::AutomatedTesting {

/// Shown for a while over the game.
class GUIDrawer {
public:
    virtual ~GUIDrawer() = default;
    /// Seconds on screen.
    virtual float GUITime() const = 0;
    virtual void OnGUI(Engine::Gui& gui) = 0;
};

/// One recorded step. It comes back from a file as this base class, and is made again as what it was from its storage.
struct NavigationAction : GUIDrawer {
    static void Describe(Engine::TypeBuilder<NavigationAction>& type);

    NavigationAction() = default;
    NavigationAction(const NavigationAction&) = default;
    NavigationAction& operator=(const NavigationAction&) = default;

    float GUITime() const override { return 0.25f; }
    virtual void OnCall() {}
    virtual std::string GetDescription() const { return "Description Not Implemented"; }
    void OnGUI(Engine::Gui& /*gui*/) override {}
    /// The whole action, as its own class.
    virtual Engine::Value View() { return Engine::Value::Of(*this); }

    /// Shows it, and does it. Throws without an `AutomatedTestManager` in the scene.
    void Call(std::shared_ptr<NavigationAction> self);
    /// Keeps its class and its public fields.
    void Parse() { serializedFieldStorage.Store(View()); }
    void Build() { serializedFieldStorage.Reinstate(View()); }

    Core::SerializedFieldStorage serializedFieldStorage;
};

/// A source of recorded actions, which it hands to every listening sequence.
class Navigator {
public:
    class INavigationActionListener {
    public:
        virtual ~INavigationActionListener() = default;
        virtual void OnExecutedNavigation(NavigationAction& navigationAction) = 0;
    };

    static void Describe(Engine::TypeBuilder<Navigator>& /*type*/) {}

    virtual ~Navigator() = default;

    /// A listener may be added twice, and then hears everything twice.
    void StartListeningAndRecording(INavigationActionListener& listener);
    void StopListeningAndRecording(INavigationActionListener& listener);
    /// Keeps the action's fields, and hands it to the listeners in order.
    static void RegisterAction(NavigationAction& action);

protected:
    virtual void OnStartListeningAndRecording() = 0;
    virtual void OnStopListeningAndRecording() = 0;
};

/// Records the taps on the game's buttons.
class ButtonNavigator : public Navigator {
public:
    struct ButtonNavigationAction : NavigationAction {
        static void Describe(Engine::TypeBuilder<ButtonNavigationAction>& type);

        ButtonNavigationAction() = default;
        explicit ButtonNavigationAction(Engine::Ref<Engine::Button> pressed);

        void OnCall() override;
        std::string GetDescription() const override { return "Press " + buttonName; }
        void OnGUI(Engine::Gui& gui) override;
        Engine::Value View() override { return Engine::Value::Of(*this); }

        std::string buttonName;
        Engine::Ref<Engine::Button> button;
    };

    static void Describe(Engine::TypeBuilder<ButtonNavigator>& type);

    ButtonNavigator() = default;
    ButtonNavigator(const ButtonNavigator&) = delete;
    ButtonNavigator& operator=(const ButtonNavigator&) = delete;

    ~ButtonNavigator() override { StopPoll(); }

    void Poll();
    void StopPoll();
    /// A release of the pointer over a button, or over a part of one, that the game took as a tap.
    void OnMouseUp();
    static void OnButtonPressed(Engine::Ref<Engine::Button> button);

    std::string pollId;

protected:
    void OnStartListeningAndRecording() override { Poll(); }
    void OnStopListeningAndRecording() override { StopPoll(); }
};

/// Draws as the engine's random source does; nothing of it is recorded.
struct TestableRandom {
    struct RandomMagazine {};

    static int Range(int from, int to);
    static float Range(float from, float to);
    static void StartRecordingRandomws() {}
    static std::vector<float> GetRecordedRandoms() { return {}; }
    static void H() {}
};

}  // namespace Zekko::AutomatedTesting
