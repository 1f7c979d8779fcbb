/*
 * Tests how values are turned into storable items and back, and the test fields and templates
 * built on reflection. Plain values make the round trip as text, scene components go by path and
 * tracker address, and records of a derived class are rebuilt from the type name and data kept in
 * their base. The last test moves test values into a live component, saves them as templates, and
 * checks that clearing restores what the component held before. The classes declared here are
 * registered so that they can be found by name.
 */
#include "qa/zekko/Serialized.h"

#include "engine/reflection/Reflect.h"
#include "engine/widgets/Button.h"
#include "qa/zekko/ManualTestManager.h"
#include "qa/zekko/TestField.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using Core::SceneSerializedItem;
using Core::SerializedItem;
using Core::SerializedType;

/// A record that comes back from a file as its base, and the class it really was.
struct Shape {
    static void Describe(TypeBuilder<Shape>& type) {
        // The storage field is described as well, though marked non-public, since it is the part
        // that carries the derived class's data through a file.
        type.Field("corners", &Shape::corners)
            .Field("serializedFieldStorage", &Shape::serializedFieldStorage, NonPublic{});
    }
    // Virtual, because a Star is held and destroyed through a pointer to its base. Declaring it is
    // also why the default constructor and the copies are spelled out.
    virtual ~Shape() = default;
    Shape() = default;
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;
    virtual std::string Say() const { return "shape"; }

    int corners = 0;
    Core::SerializedFieldStorage serializedFieldStorage;
};

struct Star : Shape {
    static void Describe(TypeBuilder<Star>& type) { type.Base<Shape>().Field("points", &Star::points); }
    std::string Say() const override { return "star of " + std::to_string(points); }

    // The default differs from the 7 used in the test, so a Star made without its stored data
    // would say 5 and be noticed.
    int points = 5;
};

/// Fields for the test-field tools.
class Tuned : public Component, public Zekko::Testable {
public:
    struct Inner {
        static void Describe(TypeBuilder<Inner>& type) { type.Field("coal", &Inner::coal); }
        int coal = 0;
    };

    static void Describe(TypeBuilder<Tuned>& type) { type.Field("speed", &Tuned::speed).Field("inner", &Tuned::inner); }

    float speed = 1;
    Inner inner;
};

ULVARO_REGISTER(Shape);
ULVARO_REGISTER(Star);
ULVARO_REGISTER(Tuned);

class SerializedTest : public EngineTest {
protected:
    // Packs the value and reads it back at once from the same item; with scene set it goes through
    // the scene variant, which has its own way with components.
    static Box RoundTrip(const Box& value, bool scene = false) {
        if (scene) {
            return SceneSerializedItem(value).Get();
        }
        return SerializedItem(value).Get();
    }
};

TEST_F(SerializedTest, PlainValuesAndListsComeBackAsTheyWere) {
    SerializedItem five(Box::Of(5));
    EXPECT_EQ(five.serializedString, "5");
    EXPECT_EQ(five.Get().As<int>(), 5);
    EXPECT_EQ(RoundTrip(Box::Of(2.5f)).As<float>(), 2.5f);
    EXPECT_EQ(RoundTrip(Box::Of(std::string())).As<std::string>(), "");
    // An empty box must come back empty, unlike the empty string above, which is a value.
    EXPECT_FALSE(RoundTrip({}));
    const std::vector<std::string> words{"a", "b c"};
    EXPECT_EQ(RoundTrip(Box::Of(words)).As<std::vector<std::string>>(), words);
    // Lists of numbers are kept too.
    EXPECT_EQ(RoundTrip(Box::Of(std::vector<int>{3, 4}), true).As<std::vector<int>>(), (std::vector<int>{3, 4}));
    EXPECT_EQ(RoundTrip(Box::Of(Tuned::Inner{7})).As<Tuned::Inner>().coal, 7);
}

TEST_F(SerializedTest, ASceneItemKeepsAComponentByItsPathAndNeedsATracker) {
    Spawn("{name: Panel, children: [{name: Go, Button: {}}]}");
    const Ref<Button> button = At<Button>("Go");
    // No tracker is in the scene yet, and a scene item cannot be made for a component without one.
    // Spawning the tracker first would defeat this check.
    EXPECT_THROW(SceneSerializedItem(Box::Of(button)), std::runtime_error);

    Spawn("{name: Tracker, SceneObjectTracker: {}}");
    SceneSerializedItem item((Box::Of(button)));
    // The scene item leaves the direct reference empty and keeps an address: the node's path, then
    // a dash and the component's type, as in "Panel/Go-Button".
    EXPECT_FALSE(item.serializedObject);
    EXPECT_EQ(item.serializedSceneObject.scenePath, "Panel/Go-Button");
    EXPECT_EQ(item.serializedSceneObject.sceneObjectTrackerAddress.id.size(), 10u);
    EXPECT_EQ(item.Get().As<Ref<Button>>(), button);
    TakeLog(Log::Level::Log);
    // A plain item holds the reference itself.
    SerializedItem plain((Box::Of(button)));
    EXPECT_EQ(plain.serializedObject, Ref<Object>(button));

    // A path that finds nothing reads as none, after an error.
    item.serializedSceneObject.scenePath = "Panel/Gone-Button";
    // The lookup falls back from the tracker to the path and finds neither. The result is an empty
    // reference of the right type, not an exception, so the logged error is the sign of failure.
    EXPECT_FALSE(item.Get().As<Ref<Button>>());
    const auto errors = TakeLog(Log::Level::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Unable to find SceneObject, and unable to resolve from Scene Path Panel/Gone-Button");
}

TEST_F(SerializedTest, AStoredRecordComesBackAsItsOwnClassAndOnlyAsOneOfTheExpectedBase) {
    Star star;
    star.corners = 10;
    star.points = 7;
    // As a file gives it back: the base, with the storage.
    const Shape& base = star;
    // The copy slices the star: corners is carried over, but points and the class itself are lost.
    // What is stored on the next line is then the one source from which they can return.
    Shape asRead = base;
    asRead.serializedFieldStorage.Store(Value::Of(star));
    const auto made = Core::GetInheritedType(asRead);
    EXPECT_EQ(made.object->Say(), "star of 7");
    EXPECT_EQ(made.object->corners, 10);

    // A name of a type that is no shape, or that nothing has, makes nothing.
    asRead.serializedFieldStorage.serializedType.typeName = TypeOf<Tuned>().fullName;
    EXPECT_THROW(Core::GetInheritedType(asRead), std::runtime_error);
    asRead.serializedFieldStorage.serializedType.typeName = "std::filesystem::path";
    EXPECT_THROW(Core::GetInheritedType(asRead), std::runtime_error);

    // Two null types are equal whatever names they carry.
    EXPECT_TRUE(SerializedType{.isNull = true} == (SerializedType{"x", "y", true}));
    EXPECT_TRUE(SerializedType::GetSerializedType(&TypeOf<Star>()) ==
                SerializedType::GetSerializedType(&TypeOf<Star>()));
}

TEST_F(SerializedTest, TemplatesPutTestValuesInAndClearingPutsTheOwnValuesBack) {
    Spawn("{name: Tuned, Tuned: {speed: 2}}");
    Spawn("{name: QA, ManualTestManager: {}}");
    auto& overlay = At<Zekko::ManualTestManager>("QA");
    const Ref<Component> tuned = At<Tuned>("Tuned");

    Zekko::TestField speed(tuned, "speed");
    speed.SetTestValue(Box::Of(9.0f));
    Zekko::TestField coal(tuned, "inner.coal");
    coal.SetTestValue(Box::Of(4));
    // The list takes copies, so from here on the state of a test field is read through
    // overlay.testFields, not through the two locals.
    overlay.testFields = {speed, coal};

    overlay.newTemplateName = "empty";
    overlay.CreateTemplate();
    // Neither value has been applied yet, and a template takes in active test values alone, so
    // this one is empty.
    EXPECT_TRUE(overlay.templates.back().testFields.empty());

    overlay.testFields[0].ApplyTestValue();
    overlay.testFields[1].ApplyTestValue();
    EXPECT_EQ(At<Tuned>("Tuned").speed, 9);
    EXPECT_EQ(At<Tuned>("Tuned").inner.coal, 4);
    overlay.newTemplateName = "fast";
    overlay.CreateTemplate();
    const std::string id = overlay.templates.back().id;

    overlay.ClearTestFields();
    // Back to the 2 from the scene text, not the class default of 1; coal was never set and
    // returns to 0.
    EXPECT_EQ(At<Tuned>("Tuned").speed, 2);
    EXPECT_EQ(At<Tuned>("Tuned").inner.coal, 0);
    EXPECT_FALSE(overlay.testFields[0].isTestValueActive);

    overlay.LoadTemplate(id);
    // Loading twice is the point: if the second load took the 9 already in place for the
    // component's own value, clearing would put back 9 instead of 2.
    overlay.LoadTemplate(id);
    EXPECT_EQ(At<Tuned>("Tuned").speed, 9);
    EXPECT_TRUE(overlay.testFields[0].isTestValueActive);
    // The manager's own fields keep their own values to put back.
    overlay.ClearTestFields();
    EXPECT_EQ(At<Tuned>("Tuned").speed, 2);

    overlay.newTemplateName = "renamed";
    // The new name is not an argument but comes from newTemplateName, which must be set before the
    // call; CreateTemplate reads it too.
    overlay.RenameTemplate(id);
    EXPECT_EQ(overlay.GetTemplate(id)->name, "renamed");
    overlay.UpdateTemplate(id);
    // Updating replaces the template by one with another id at the end of the list, under the same
    // name. An id kept from before the update finds nothing.
    EXPECT_EQ(overlay.GetTemplate(id), nullptr);
    EXPECT_EQ(overlay.templates.back().name, "renamed");
    EXPECT_THROW(overlay.LoadTemplate("nothing"), std::invalid_argument);
    EXPECT_THROW(overlay.RenameTemplate("nothing"), std::invalid_argument);

    // A field that is gone is dropped when clearing.
    overlay.testFields.emplace_back(tuned, "speed").fieldName = "nosuch";
    overlay.ClearTestFields();
    EXPECT_EQ(overlay.testFields.size(), 2u);
    TakeLog(Log::Level::Warning);
}

}  // namespace
