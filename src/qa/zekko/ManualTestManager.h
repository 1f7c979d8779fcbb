#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/reflection/Value.h"
#include "engine/widgets/Gui.h"
#include "foundation/configuration/Configurable.h"
#include "foundation/core/Testable.h"
#include "qa/zekko/TestField.h"

namespace Zekko {

/// A hook found on a testable component.
struct ZekkoMethod {
    const TestHookAttribute* attribute = nullptr;
    const Engine::Method* method = nullptr;
    Engine::Ref<Engine::Component> testable;
};

/// A QA button found on a testable component, with the bool property that shows it, if any.
struct QAMethod {
    const ButtonAttribute* attribute = nullptr;
    const Engine::Method* method = nullptr;
    const Engine::Field* shouldShowProperty = nullptr;
    Engine::Ref<Engine::Component> testable;
};

/// The test bench of a QA build: the hooks of the scene's testable components, each a row of argument fields and a
/// button, beside a console of everything logged; and the "QA Mode" toggle with the buttons that float beside the
/// components while it is on.
class ManualTestManager : public Engine::Component, public Engine::Gui::Hook {
public:
    /// The arguments typed into one hook row, in the order of the hook's parameters.
    struct CallParameters {
        enum class Slot { Object, Int, Float, String };

        /// Adds the slot of a parameter of this type, if it is of a kind that has one.
        void AddParameter(const Engine::Type& type);
        /// One box for each slot, in parameter order.
        std::vector<Engine::Box> GetParameters() const;
        std::size_t Length() const { return slots.size(); }
        Slot SlotAt(std::size_t index) const { return slots.at(index).first; }
        /// The entry's text for a field; empty for an object or an unset text.
        std::string TextAt(std::size_t index) const;
        /// Keeps the entry unchanged when the text is no number of the slot's kind.
        void SetText(std::size_t index, std::string_view text);

        std::string methodName;
        std::vector<Engine::Ref<Engine::Object>> objectParameters;
        std::vector<int> intParameters;
        std::vector<float> floatParameters;
        std::vector<std::optional<std::string>> stringParameters;

    private:
        /// Each slot's kind and its place in the list of that kind.
        std::vector<std::pair<Slot, std::size_t>> slots;
        /// The type of each object slot, for its empty reference.
        std::vector<const Engine::Type*> referenceTypes;
    };

    static void Describe(Engine::TypeBuilder<ManualTestManager>& type);

    /// The overlay of the loaded scenes, or null.
    static Engine::Ref<ManualTestManager> Instance();

    /// Searches again for what it shows, unless it shows nothing.
    void Refresh();
    /// Lists the testable components of the scene, and their hooks and QA buttons. Throws, naming the method, for a
    /// method that carries two attributes of one kind.
    void FindTestables();
    static bool Compare(const Engine::Component& x, const Engine::Component& y);
    static CallParameters MakeParameters(std::string_view methodName, const Engine::Method& method);
    /// Calls the hook with the row's arguments, and logs what it gives.
    static void Call(const ZekkoMethod& hook, const CallParameters& arguments);
    static std::string DisplayName(const ZekkoMethod& hook);

    // Templates of test fields. Those that take an id throw for one that no template has, except `GetTemplate` and
    // `DeleteTemplate`, which do nothing.
    /// Named `newTemplateName`, with copies of the active test fields.
    void CreateTemplate();
    TestFieldTemplate* GetTemplate(std::string_view templateId);
    /// Writes the template's test values, and marks the test fields of the same component and field active.
    void LoadTemplate(const std::string& templateId);
    /// The same name, with copies of the active test fields, under a new id.
    void UpdateTemplate(const std::string& templateId);
    void RenameTemplate(const std::string& templateId);
    void DeleteTemplate(const std::string& templateId);
    /// Puts back every field's own value; a field that cannot be put back is dropped.
    void ClearTestFields();

    std::string GetLogList() const;
    void SetLogList(std::string_view text);

    void OnGui(Engine::Gui& gui) override;

    const std::vector<Engine::Ref<Engine::Component>>& Testables() const { return testables; }
    const std::vector<ZekkoMethod>& TestableMethods() const { return testableMethods; }
    const std::vector<QAMethod>& QAButtonMethods() const { return qaButtonMethods; }

    /// The console keeps the newest this many bytes.
    static constexpr std::size_t kLogBound = std::size_t{64} * 1024;

    std::string newTemplateName;
    std::vector<TestField> testFields;
    std::vector<TestFieldTemplate> templates;
    bool showOnBuild = false;
    bool showQA = false;
    bool enableQAOptions = false;
    /// The hook column and the log console cover half the screen, so they wait until the tester opens them.
    bool showHooks = false;
    Engine::Vec2 scrollPosition;
    /// How many hook rows the column is scrolled by, when they do not all fit.
    float hookScroll = 0;

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void DrawMethodList(Engine::Gui& gui);
    void DrawQAButtons(Engine::Gui& gui);
    void DrawZekkoMethod(Engine::Gui& gui, const ZekkoMethod& hook);
    void DrawButton(Engine::Gui& gui, const QAMethod& qaMethod);
    /// The QA buttons that this pass draws.
    std::vector<QAMethod> ShownQAButtons() const;
    /// Where a QA button goes, in pixels.
    static Engine::GuiRect ButtonPixels(const Engine::Gui& gui, const QAMethod& qaMethod);
    /// How far the hook column must move down from `top`, in the method list's units, to clear every QA button.
    float ClearanceBelowQAButtons(const Engine::Gui& gui, Engine::GuiRect column) const;
    CallParameters& ParametersOf(const ZekkoMethod& hook);
    void Capture(Engine::Log::Level level, std::string_view message);

    std::vector<Engine::Ref<Engine::Component>> testables;
    std::vector<CallParameters> parameters;
    std::vector<ZekkoMethod> testableMethods;
    std::vector<QAMethod> qaButtonMethods;

    mutable std::mutex logLock;
    std::string logList;
    std::unique_ptr<Engine::Log::Subscription> capture;
};

/// Sets whether the overlay on its node shows the QA buttons, from the build configuration.
class ZekkoConfiguration : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ZekkoConfiguration>& type);

    Fodrel::Configurable showQA;

private:
    void WhenCreated() override;
};

}  // namespace Zekko
