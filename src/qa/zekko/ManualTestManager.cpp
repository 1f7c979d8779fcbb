/*
 * Runs an in-game test bench. On start it scans the scene for testable components and lists their
 * hook and QA button methods by reflection; each GUI pass then draws those lists and calls a
 * method when its button is pressed. Hook arguments are kept between passes in entries keyed by
 * display name. Log messages are captured into a bounded text that the console shows, and one lock
 * guards that text. Field templates hold copies of test fields that can be applied again later.
 * The configuration component at the end must set the QA switch before the bench starts, because
 * scanning and joining the GUI depend on it.
 */
#include "qa/zekko/ManualTestManager.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "foundation/core/Texts.h"

namespace Zekko {

using namespace Engine;

namespace {

/// The width in pixels at which the method list is drawn a pixel to a unit.
constexpr float kDensityWidth = 540;

/// The GUI's scale for the QA buttons: 2 at a width of 720 pixels.
float QAScale(const Gui& gui) {
    // The scale grows with the width, so the screen is 360 units wide on every device: 720 pixels
    // give 2, 1080 give 3.
    return gui.ScreenPixels().x * 2 / 720;
}

// Gives null when the method carries no such attribute, which is how the scan tells hooks and
// buttons from other methods. Two of one kind throw instead of letting the first win silently.
template <class A>
const A* OnlyAttribute(const Method& method) {
    const auto count = std::ranges::count_if(
        method.attributes, [](const std::any& attribute) { return std::any_cast<A>(&attribute) != nullptr; });
    if (count > 1) {
        throw std::logic_error(Format("ambiguous match: {}.{} carries {} attributes of one kind",
                                      method.declaringType->name, method.name, count));
    }
    return method.Attribute<A>();
}

// Accepts the text only if all of it is one number in range: "12" gives 12, while "12a", an empty
// text and a value too large for the type give nothing.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() ? std::optional(value) : std::nullopt;
}

std::string NumberText(float value) {
    return Format("{}", value);
}

}  // namespace

ULVARO_REGISTER(ManualTestManager);

void ManualTestManager::Describe(TypeBuilder<ManualTestManager>& type) {
    type.Field("newTemplateName", &ManualTestManager::newTemplateName)
        .Field("showOnBuild", &ManualTestManager::showOnBuild)
        .Field("showQA", &ManualTestManager::showQA)
        .Field("enableQAOptions", &ManualTestManager::enableQAOptions)
        .Property("logList", &ManualTestManager::GetLogList, &ManualTestManager::SetLogList, Transient{})
        .Field("scrollPosition", &ManualTestManager::scrollPosition, Transient{})
        .Field("hookScroll", &ManualTestManager::hookScroll, Transient{})
        .Field("testFields", &ManualTestManager::testFields)
        .Field("templates", &ManualTestManager::templates)
        .Method("Refresh", &ManualTestManager::Refresh)
        .Method("CreateTemplate", &ManualTestManager::CreateTemplate)
        .Method("LoadTemplate", &ManualTestManager::LoadTemplate)
        .Method("UpdateTemplate", &ManualTestManager::UpdateTemplate)
        .Method("RenameTemplate", &ManualTestManager::RenameTemplate)
        .Method("DeleteTemplate", &ManualTestManager::DeleteTemplate)
        .Method("ClearTestFields", &ManualTestManager::ClearTestFields)
        .Method("FindTestables", &ManualTestManager::FindTestables);
}

// Values live in one list per kind, and a slot records which list and where. Parameters (int,
// string, int) become the slots Int 0, String 0, Int 1. Integers other than int and reals other
// than float get no slot.
void ManualTestManager::CallParameters::AddParameter(const Type& type) {
    // Must run before the value is pushed, since the size of the list at that moment is the index
    // the new value will get.
    const auto add = [&](Slot slot, std::size_t place) { slots.emplace_back(slot, place); };
    if (type.kind == Kind::Reference) {
        add(Slot::Object, objectParameters.size());
        objectParameters.emplace_back();
    } else if (type.kind == Kind::Integer && *type.id == typeid(int)) {
        add(Slot::Int, intParameters.size());
        intParameters.push_back(0);
    } else if (type.kind == Kind::Real && *type.id == typeid(float)) {
        add(Slot::Float, floatParameters.size());
        floatParameters.push_back(0);
    } else if (type.kind == Kind::Text) {
        add(Slot::String, stringParameters.size());
        stringParameters.emplace_back();
    } else {
        return;
    }
    // Pushed for value slots as well, as null, so that this list stays as long as the slots and
    // one index serves both.
    referenceTypes.push_back(type.kind == Kind::Reference ? &type : nullptr);
}

// Walks the slots and not the value lists, because only the slots hold the order in which the
// method takes its arguments.
std::vector<Box> ManualTestManager::CallParameters::GetParameters() const {
    std::vector<Box> arguments;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto [slot, place] = slots[i];
        switch (slot) {
            case Slot::Object: {
                // Always none: the row has no field for an object.
                arguments.emplace_back(*referenceTypes[i]);
                break;
            }
            case Slot::Int: arguments.push_back(Box::Of(intParameters[place])); break;
            case Slot::Float: arguments.push_back(Box::Of(floatParameters[place])); break;
            // A text that was never set is passed as an empty string, so the hook gets a string in
            // either case.
            case Slot::String: arguments.push_back(Box::Of(stringParameters[place].value_or(""))); break;
        }
    }
    return arguments;
}

std::string ManualTestManager::CallParameters::TextAt(std::size_t index) const {
    const auto [slot, place] = slots.at(index);
    switch (slot) {
        case Slot::Int: return std::to_string(intParameters[place]);
        case Slot::Float: return NumberText(floatParameters[place]);
        case Slot::String: return stringParameters[place].value_or("");
        case Slot::Object: return {};
    }
    return {};
}

// Runs on every GUI pass with whatever the field holds, so text that does not parse must leave the
// last good number in place. An index past the slots throws.
void ManualTestManager::CallParameters::SetText(std::size_t index, std::string_view text) {
    const auto [slot, place] = slots.at(index);
    switch (slot) {
        case Slot::Int:
            if (const auto number = ParseNumber<int>(text)) {
                intParameters[place] = *number;
            }
            break;
        case Slot::Float:
            if (const auto number = ParseNumber<float>(text)) {
                floatParameters[place] = *number;
            }
            break;
        case Slot::String: stringParameters[place] = std::string(text); break;
        case Slot::Object: break;
    }
}

Ref<ManualTestManager> ManualTestManager::Instance() {
    static Ref<ManualTestManager> instance;
    // Searches again whenever the cached reference tests false, so having found nothing earlier is
    // not final. Inactive components count too.
    if (!instance) {
        instance = FindAllInScene<ManualTestManager>(Include::Inactive).empty()
                       ? nullptr
                       : FindAllInScene<ManualTestManager>(Include::Inactive).front();
    }
    return instance;
}

void ManualTestManager::WhenCreated() {
    // A development run shows the method list and the console.
    showOnBuild = showOnBuild || Shared<Device>().isDevelopmentRun;
    // Capturing starts at creation and not at start, so messages logged in between are already in
    // the console when it is first drawn.
    if (showOnBuild) {
        capture = std::make_unique<Log::Subscription>(
            [this](Log::Level level, std::string_view message) { Capture(level, message); });
    }
}

// Puts the newest entry first, so trimming the end drops the oldest. The names must stay in the
// order of the Level enumerators, since the level is used as the index; one beyond the five
// throws.
void ManualTestManager::Capture(Log::Level level, std::string_view message) {
    static constexpr std::array<const char*, 5> kNames{"Error", "Assert", "Warning", "Log", "Exception"};
    std::string entry = Format("{}:   {}\n\n", kNames.at(static_cast<std::size_t>(level)), message);
    // The mutex is not recursive, so nothing below may log: a message delivered back here on the
    // same thread would wait for a lock that thread already holds.
    const std::scoped_lock lock(logLock);
    logList.insert(0, entry);
    if (logList.size() > kLogBound) {
        // The oldest lines go first, whole.
        const std::size_t cut = logList.rfind('\n', kLogBound);
        // Keeps the text up to the last line break at or before the bound. If there is none, as
        // with a single 70000-byte message without breaks, the text is cut hard at 65536 bytes.
        logList.resize(cut == std::string::npos ? kLogBound : cut + 1);
    }
}

// Returns a copy, so the lock is not held while the GUI lays the text out.
std::string ManualTestManager::GetLogList() const {
    const std::scoped_lock lock(logLock);
    return logList;
}

void ManualTestManager::SetLogList(std::string_view text) {
    const std::scoped_lock lock(logLock);
    logList = text;
}

// Joins the GUI only if there is something to show. Setting either switch after this point does
// not bring up the overlay by itself.
void ManualTestManager::WhenStarted() {
    Refresh();
    if (showQA || showOnBuild) {
        Gui::Main().Join(*this);
    }
}

void ManualTestManager::Refresh() {
    if (showQA || showOnBuild) {
        FindTestables();
    }
}

bool ManualTestManager::Compare(const Component& x, const Component& y) {
    return x.GetNode().Name() < y.GetNode().Name();
}

// Rebuilds the three lists from nothing, so it can run again after the scene changes. The typed
// arguments are not cleared, and rows found again keep their values.
void ManualTestManager::FindTestables() {
    testables.clear();
    testableMethods.clear();
    qaButtonMethods.clear();
    for (const Ref<Component>& component : FindAllInScene<Component>(Include::Inactive)) {
        // The cast selects by interface, whatever the concrete class. The count keeps a component
        // that the search gives twice from being listed twice.
        if (dynamic_cast<Testable*>(component.Get()) == nullptr || std::ranges::count(testables, component) > 0) {
            continue;
        }
        testables.push_back(component);
        const Type& type = component->GetType();
        for (const Method* method : type.methods) {
            if (const auto* hook = OnlyAttribute<TestHookAttribute>(*method)) {
                testableMethods.push_back({hook, method, component});
            }
            // Not an alternative to the hook test above: a method with both attributes appears in
            // both lists.
            if (const auto* button = OnlyAttribute<ButtonAttribute>(*method)) {
                const Field* property = nullptr;
                if (!button->shouldShowProperty.empty()) {
                    property = type.FindField(button->shouldShowProperty);
                    // A name that matches no public field leaves this null, and the button is then
                    // shown without a condition.
                    property = property != nullptr && property->IsPublic() ? property : nullptr;
                }
                qaButtonMethods.push_back({button, method, property, component});
            }
        }
    }
    // Orders only the component list, by node name, with equal names left as found. The hook and
    // button lists keep the order of the scan.
    std::ranges::stable_sort(testables,
                             [](const Ref<Component>& x, const Ref<Component>& y) { return Compare(*x, *y); });
}

std::string ManualTestManager::DisplayName(const ZekkoMethod& hook) {
    return hook.attribute->name ? *hook.attribute->name : Core::ToTitle(hook.method->name);
}

// Each parameter is a function that gives its type, so it is called here to learn the kind of slot
// to add.
ManualTestManager::CallParameters ManualTestManager::MakeParameters(std::string_view methodName, const Method& method) {
    CallParameters made;
    made.methodName = methodName;
    for (const TypeGetter parameter : method.parameters) {
        made.AddParameter(parameter());
    }
    return made;
}

// Creates the row's entry the first time it is drawn and finds it by display name afterwards.
// Adding an entry may move the others in memory, so a returned reference holds only until the next
// new row.
ManualTestManager::CallParameters& ManualTestManager::ParametersOf(const ZekkoMethod& hook) {
    const std::string name = DisplayName(hook);
    const auto found = std::ranges::find(parameters.rbegin(), parameters.rend(), name, &CallParameters::methodName);
    if (found != parameters.rend()) {
        return *found;
    }
    return parameters.emplace_back(MakeParameters(name, *hook.method));
}

// Throws if the component has gone since the scan; the drawing code turns that into a logged
// error.
void ManualTestManager::Call(const ZekkoMethod& hook, const CallParameters& arguments) {
    if (!hook.testable) {
        throw std::runtime_error(DisplayName(hook) + ": its component is gone");
    }
    const std::vector<Box> boxes = arguments.GetParameters();
    const Box result = hook.method->Call(Value::Of(*hook.testable), boxes);
    // A hook that gives no result logs nothing, whereas one that returns a null reference logs the
    // message with an empty value.
    if (!result) {
        return;
    }
    const Value value = result.View();
    const bool isNone = value.GetKind() == Kind::Reference && value.GetObject() == nullptr;
    Log::Info("Zekko call returned: " + (isNone ? std::string() : value.ToText()));
}

namespace {

std::vector<TestField> ActiveFields(const std::vector<TestField>& fields) {
    std::vector<TestField> active;
    std::ranges::copy_if(fields, std::back_inserter(active), &TestField::isTestValueActive);
    return active;
}

}  // namespace

void ManualTestManager::CreateTemplate() {
    templates.emplace_back(newTemplateName, ActiveFields(testFields));
}

// Points into the template list, so the pointer must not be kept across a call that adds or
// deletes templates.
TestFieldTemplate* ManualTestManager::GetTemplate(std::string_view templateId) {
    const auto found = std::ranges::find(templates, templateId, &TestFieldTemplate::id);
    return found == templates.end() ? nullptr : &*found;
}

namespace {

TestFieldTemplate& Existing(TestFieldTemplate* found, std::string_view templateId) {
    if (found == nullptr) {
        throw std::invalid_argument(Format("No field template has the id {}", templateId));
    }
    return *found;
}

}  // namespace

void ManualTestManager::LoadTemplate(const std::string& templateId) {
    // Copies, so that the template itself never changes.
    for (TestField copy : Existing(GetTemplate(templateId), templateId).testFields) {
        copy.SetOriginalValue(copy.GetCurrentValue());
        copy.ApplyTestValue();
        // The template holds its own copies, so the matching live entries have to be found by
        // component and field name. Only their active flag changes here.
        for (TestField& field : testFields) {
            if (field.testable == copy.testable && field.fieldName == copy.fieldName) {
                field.isTestValueActive = true;
            }
        }
    }
}

void ManualTestManager::UpdateTemplate(const std::string& templateId) {
    TestFieldTemplate& old = Existing(GetTemplate(templateId), templateId);
    // The new template is complete before it replaces the old one, so reading the old name is
    // fine. The id changes with it: a caller that holds the old id must fetch the new one.
    old = TestFieldTemplate(old.name, ActiveFields(testFields));
}

void ManualTestManager::RenameTemplate(const std::string& templateId) {
    Existing(GetTemplate(templateId), templateId).name = newTemplateName;
}

void ManualTestManager::DeleteTemplate(const std::string& templateId) {
    std::erase_if(templates, [&](const TestFieldTemplate& held) { return held.id == templateId; });
}

void ManualTestManager::ClearTestFields() {
    std::vector<TestField> kept;
    for (TestField& field : testFields) {
        // Guards each field separately, so one that cannot be put back does not stop the rest from
        // being restored.
        try {
            field.ApplyOriginalValue();
            kept.push_back(field);
        } catch (const std::exception& error) {
            Log::Warning(Format("Dropped the test field {}: {}", field.fieldName, error.what()));
        }
    }
    testFields = std::move(kept);
}

// The hook column is placed before the "QA Mode" toggle is read, so it makes way for the floating
// buttons one pass after the toggle changes. Each half sets its own scale.
void ManualTestManager::OnGui(Gui& gui) {
    DrawMethodList(gui);
    DrawQAButtons(gui);
}

void ManualTestManager::DrawMethodList(Gui& gui) {
    gui.SetScale(1);
    if (!showOnBuild) {
        return;
    }
    // A phone's screen is drawn at a size that a finger can hit: two pixels to a unit at 1080 pixels wide.
    gui.SetScale(std::max(1.0f, std::round(gui.ScreenPixels().x / kDensityWidth)));
    // The part of the screen that no notch or bar covers, from its top left.
    const Area safe = Shared<Device>().safeArea;
    const Vec2 whole = gui.ScreenSize();
    const Vec2 screen = safe.Size() * whole;
    // The safe area is given in fractions with y counted from the bottom, while the GUI counts
    // from the top. With a top edge at 0.95 on a screen 1000 units high, the corner lies at 50.
    const Vec2 corner{safe.min.x * whole.x, (1 - safe.max.y) * whole.y};
    // Beside the "QA Mode" toggle, which shares the corner, and below it once opened.
    const float qaRow = showQA ? 20 * QAScale(gui) / gui.Scale() : 0;
    showHooks =
        gui.Toggle({corner.x + (showQA ? 110 * QAScale(gui) / gui.Scale() : 0), corner.y, 70, 20}, showHooks, "Hooks");
    if (!showHooks) {
        return;
    }
    const float top = corner.y + std::max(qaRow, 20.0f);
    constexpr float kColumnWidth = 300;
    const float rows = static_cast<float>(testableMethods.size()) * (Gui::kLineHeight + Gui::kGap);
    // Tests the height of all rows, including those that scrolling will hide.
    const float below = ClearanceBelowQAButtons(gui, {corner.x, top, kColumnWidth, rows});
    gui.BeginArea({corner.x, top, screen.x, screen.y - (top - corner.y)});
    gui.BeginHorizontal();
    gui.BeginVertical(kColumnWidth);
    gui.Space(below);
    // Where the rows do not all fit, the wheel over the column moves them, and only those in view are drawn.
    constexpr float kRow = Gui::kLineHeight + Gui::kGap;
    const float room = screen.y - (top - corner.y) - below;
    // At least one row is drawn, even when the floating buttons leave no room.
    const auto fit = static_cast<std::size_t>(std::max(1.0f, std::floor(room / kRow)));
    // Compares before subtracting because the sizes are unsigned. With 25 hooks and room for 10,
    // 15 are hidden, the scroll runs from 0 to 15, and at 15 the rows 15 to 24 are drawn.
    const std::size_t hidden = testableMethods.size() > fit ? testableMethods.size() - fit : 0;
    hookScroll += gui.TakeWheel({corner.x, top, kColumnWidth, screen.y - (top - corner.y)}) / kRow;
    // Clamped on every pass, so the scroll returns to range when the list shrinks or more rows
    // fit. It also keeps the value from being negative in the conversion below.
    hookScroll = std::clamp(hookScroll, 0.0f, static_cast<float>(hidden));
    // Drops the fraction, so rows move in whole steps, while the field keeps the fraction and
    // small wheel movements add up.
    const auto first = static_cast<std::size_t>(hookScroll);
    for (std::size_t i = first; i < std::min(testableMethods.size(), first + fit); ++i) {
        DrawZekkoMethod(gui, testableMethods[i]);
    }
    gui.EndVertical();
    gui.BeginVertical();
    if (gui.Button({corner.x + screen.x - 100, top, 100, 20}, "Clear")) {
        SetLogList("f");
    }
    gui.Space(23);
    gui.LayoutTextArea(GetLogList(), std::floor(screen.x / 2), scrollPosition);
    gui.EndVertical();
    gui.EndHorizontal();
    gui.EndArea();
}

void ManualTestManager::DrawZekkoMethod(Gui& gui, const ZekkoMethod& hook) {
    CallParameters& arguments = ParametersOf(hook);
    gui.BeginHorizontal();
    for (std::size_t i = 0; i < arguments.Length(); ++i) {
        if (arguments.SlotAt(i) != CallParameters::Slot::Object) {
            // The index keeps the fields of one row apart, as they share the row's name.
            const std::string id = Format("{}#{}", arguments.methodName, i);
            arguments.SetText(i, gui.LayoutTextField(id, arguments.TextAt(i)));
        }
    }
    if (gui.LayoutButton(arguments.methodName)) {
        // A failing hook ends as a log entry, so the row is still closed below and the remaining
        // rows are drawn.
        try {
            Call(hook, arguments);
        } catch (const std::exception& error) {
            Log::Error(Format("{} failed: {}", arguments.methodName, error.what()));
        }
    }
    gui.EndHorizontal();
}

void ManualTestManager::DrawQAButtons(Gui& gui) {
    if (!showQA) {
        return;
    }
    gui.SetScale(QAScale(gui));
    enableQAOptions = gui.Toggle({0, 0, 100, 20}, enableQAOptions, "QA Mode");
    if (!enableQAOptions) {
        return;
    }
    // Loops over a copy, so a button whose method scans the scene again does not change the list
    // under the loop.
    for (const QAMethod& qaMethod : ShownQAButtons()) {
        DrawButton(gui, qaMethod);
    }
}

std::vector<QAMethod> ManualTestManager::ShownQAButtons() const {
    std::vector<QAMethod> shown;
    if (!showQA || !enableQAOptions) {
        return shown;
    }
    // Conditions are checked on each pass because they can change after the scan. The reference is
    // tested first, since both later checks use the component.
    for (const QAMethod& qaMethod : qaButtonMethods) {
        if (!qaMethod.testable) {
            continue;
        }
        if (qaMethod.shouldShowProperty != nullptr &&
            !qaMethod.shouldShowProperty->Get(Value::Of(*qaMethod.testable)).As<bool>()) {
            continue;
        }
        // The scan includes inactive components, so this is where their buttons are held back
        // until the node becomes active.
        if (qaMethod.testable->GetNode().IsActiveInScene()) {
            shown.push_back(qaMethod);
        }
    }
    return shown;
}

// Works in pixels because its two callers draw at different scales; each divides by its own.
GuiRect ManualTestManager::ButtonPixels(const Gui& gui, const QAMethod& qaMethod) {
    const ButtonAttribute& attribute = *qaMethod.attribute;
    const Vec2 screen = gui.ScreenPixels();
    const Vec2 onScreen = Camera::Main().WorldToScreen(qaMethod.testable->GetNode().Position());
    // Flips y, which the camera counts from the bottom and the GUI from the top. The relative
    // offset is a fraction of the screen, the absolute one is in pixels.
    const Vec2 at =
        Vec2{onScreen.x, screen.y - onScreen.y} + attribute.relativeOffset * screen + attribute.absoluteOffset;
    const float scale = QAScale(gui);
    // Estimates the width from the number of bytes in the name: "Reset" gives 8 * 5 + 10 = 50
    // units, which is 100 pixels on a screen 720 wide.
    const float width = (8 * static_cast<float>(attribute.buttonName.size()) + 10) * scale;
    const float height = Gui::kLineHeight * scale;
    // The rectangle is centred on the point, hence half the size is taken off each way.
    return {at.x - width / 2, at.y - height / 2, width, height};
}

float ManualTestManager::ClearanceBelowQAButtons(const Gui& gui, GuiRect column) const {
    // The QA buttons stay beside what they change, so the column gives way: it starts below each one that it would
    // cover, and then perhaps below another that it now reaches.
    std::vector<GuiRect> buttons;
    for (const QAMethod& qaMethod : ShownQAButtons()) {
        const GuiRect pixels = ButtonPixels(gui, qaMethod);
        buttons.push_back(
            {pixels.x / gui.Scale(), pixels.y / gui.Scale(), pixels.width / gui.Scale(), pixels.height / gui.Scale()});
    }
    const auto overlaps = [](GuiRect a, GuiRect b) {
        // The comparisons are strict, so rectangles that only touch do not count as overlapping.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const float top = column.y;
    // Repeats until a full round moves nothing, since a move can bring the column onto a button
    // already checked. It ends because the column only goes down and never meets a button it has
    // passed. From 30, with a height of 200 and buttons at 100 to 140 and 150 to 190, it stops one
    // gap below 190.
    for (bool moved = true; moved;) {
        moved = false;
        for (const GuiRect& button : buttons) {
            if (overlaps(column, button)) {
                column.y = button.y + button.height + Gui::kGap;
                moved = true;
            }
        }
    }
    return column.y - top;
}

void ManualTestManager::DrawButton(Gui& gui, const QAMethod& qaMethod) {
    const GuiRect pixels = ButtonPixels(gui, qaMethod);
    const GuiRect units{pixels.x / gui.Scale(), pixels.y / gui.Scale(), pixels.width / gui.Scale(),
                        pixels.height / gui.Scale()};
    if (gui.Button(units, qaMethod.attribute->buttonName)) {
        // Uses up the event before the call, so the press is already taken while the method runs.
        gui.UseEvent();
        qaMethod.method->Call(Value::Of(*qaMethod.testable));
    }
}

ULVARO_REGISTER(ZekkoConfiguration);

void ZekkoConfiguration::Describe(TypeBuilder<ZekkoConfiguration>& type) {
    type.Field("showQA", &ZekkoConfiguration::showQA);
}

// Requires the manager on the same node and throws without it, so a wrong setup shows at creation.
void ZekkoConfiguration::WhenCreated() {
    const Ref<ManualTestManager> manager = GetNode().Find<ManualTestManager>();
    if (!manager) {
        throw std::logic_error("ZekkoConfiguration needs a ManualTestManager on its node");
    }
    // The item is tested first, so a missing configuration item turns the QA buttons off without a
    // value being read. This overwrites whatever the manager had.
    manager->showQA = showQA.valueConfigurationItem && showQA.GetValue<bool>();
}

}  // namespace Zekko
