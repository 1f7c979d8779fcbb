#pragma once

#include <map>
#include <memory>
#include <optional>

#include "engine/content/Asset.h"
#include "qa/zekko/Navigation.h"
#include "ui/framework/Page.h"

namespace Zekko::AutomatedTesting {

/// A step of a test, at its time in seconds from the start of the recording.
struct TestPortion {
    static void Describe(Engine::TypeBuilder<TestPortion>& type);

    virtual ~TestPortion() = default;
    TestPortion() = default;
    TestPortion(const TestPortion&) = default;
    TestPortion& operator=(const TestPortion&) = default;

    virtual void Execute() = 0;

    float time = 0;
};

struct TestAction : TestPortion {
    static void Describe(Engine::TypeBuilder<TestAction>& type);

    TestAction() = default;
    TestAction(float at, const NavigationAction& action) : navigationAction(action) { time = at; }

    /// Does the recorded action, as what it was.
    void Execute() override;
    std::string GetDescription() const;

    NavigationAction navigationAction;
};

/// A check of the game's state while a test plays. It fails by throwing.
struct TestConfirm : TestPortion {
    static void Describe(Engine::TypeBuilder<TestConfirm>& type);

    void Execute() override { OnConfirm(); }
    virtual std::string ConfirmDisplayName() const { return "Confirm"; }
    virtual void OnRecord() {}
    virtual void OnConfirm() {}
    virtual Engine::Value View() { return Engine::Value::Of(*this); }

    void Parse() { serializedFieldStorage.Store(View()); }
    void Build() { serializedFieldStorage.Reinstate(View()); }

    Core::SerializedFieldStorage serializedFieldStorage;
};

/// That a field or property of an object, along a path, has the value that it had when the confirm was made.
struct ValueTestConfirm : TestConfirm {
    static void Describe(Engine::TypeBuilder<ValueTestConfirm>& type);

    static constexpr std::array<const char*, 3> kObjectTypes{"Node", "Component", "Asset"};

    std::string ConfirmDisplayName() const override { return "Value Confirmation"; }
    void OnConfirm() override;
    Engine::Value View() override { return Engine::Value::Of(*this); }

    /// Takes the value along the path as the expected one.
    void SetPath(std::string path);
    Engine::Box GetValue();
    void ApplyConfirm() { baked = true; }

    Core::SceneObject objectReference;
    /// Members by name, "/" between them; what comes before the first "/" names the object.
    std::string propertyPath;
    Core::SceneSerializedItem propertyValue;
    int objectType = 0;
    bool baked = false;
};

/// That just these pages are showing, besides the default pages of their books.
struct PageTestConfirm : TestConfirm {
    static void Describe(Engine::TypeBuilder<PageTestConfirm>& type);

    static std::vector<Engine::Ref<Tamsel::Page>> GetActivePages();

    std::string ConfirmDisplayName() const override { return "Pages"; }
    void OnRecord() override { activePages = GetActivePages(); }
    void OnConfirm() override;
    Engine::Value View() override { return Engine::Value::Of(*this); }

    std::vector<Engine::Ref<Tamsel::Page>> activePages;
};

enum class Acceleration { None, Low, High };
void Describe(Engine::EnumBuilder<Acceleration>& type);

class TestSequenceCollection;

/// One recorded test: the saved game it starts from, its seed, its timed actions and its confirms.
class TestSequence : public Engine::Asset, public Navigator::INavigationActionListener {
public:
    enum class RecordMode { NewSequence, UpdateSequence };

    struct PlayerData {
        static void Describe(Engine::TypeBuilder<PlayerData>& type);

        std::string key;
        std::string data;
        /// The store had no entry under the key.
        bool absent = false;
    };

    struct KeySet {
        static void Describe(Engine::TypeBuilder<KeySet>& type);

        std::vector<std::string> keys;
    };

    /// A step, and how long to wait before it.
    struct Portion {
        float timeToWait = 0;
        std::shared_ptr<TestPortion> testPortion;

        float Time() const { return timeToWait; }
    };

    static constexpr const char* kKeyDataKey = "PlayerPrefKeys";

    static void Describe(Engine::TypeBuilder<TestSequence>& type);

    ~TestSequence() override;

    /// The name without blanks.
    std::string TestName() const;

    /// Throws, having started nothing, when a navigator class does not resolve to a navigator, when there is none, or
    /// when a new sequence finds no list of saved keys.
    void StartRecording();
    void StopRecording();
    void OnExecutedNavigation(NavigationAction& navigationAction) override;
    /// Made and kept at this moment.
    void RecordConfirm(TestConfirm& confirm);

    /// Actions and confirms by time, actions first at one time.
    std::vector<Portion> GetPortions();
    float GetLength() const;

    void Setup();
    void ApplyTestRandomEngine() const;
    void CleanUp() { ReInstatePlayerData(); }
    void RecordPlayerData();
    void ApplyTestPlayerData();
    void ReInstatePlayerData();
    void ClearPlayerData() { playerData.clear(); }
    void SetNavigatorClass(const Engine::Type& type, bool present);
    void ClearRecording();
    void SetName(const std::string& newName);
    void SetPublished() { publishedSequenceName = sequenceName; }
    bool ShouldPublish() const { return publishedSequenceName != sequenceName; }
    bool HasActions() const { return !actions.empty(); }
    bool HasConfirms() const { return !confirms.empty(); }

    std::string sequenceName;
    int sceneBuildIndex = 0;
    RecordMode recordingMode = RecordMode::NewSequence;
    std::string templateId;
    std::vector<Core::SerializedType> navigatorClasses;
    std::vector<PlayerData> playerData;
    std::vector<TestAction> actions;
    std::vector<TestConfirm> confirms;
    float startTime = 0;
    bool recording = false;
    bool recorded = false;
    /// Kept, so that a sequence read back replays with the seed it was recorded with.
    int randomSeed = 0;
    std::string publishedSequenceName;
    std::vector<std::shared_ptr<Navigator>> recordingNavigators;
    std::optional<std::vector<PlayerData>> defaultPlayerData;
    bool startRecordOnPlay = false;
};

void Describe(Engine::EnumBuilder<TestSequence::RecordMode>& type);

struct TestSequenceGroup {
    static void Describe(Engine::TypeBuilder<TestSequenceGroup>& type);

    std::string GroupName() const;

    std::string name = "Default";
    std::vector<Engine::Ref<TestSequence>> testSequences;
};

struct TestSequenceSet {
    static void Describe(Engine::TypeBuilder<TestSequenceSet>& type);

    std::string SetName() const;

    std::string name = "Default";
    std::vector<TestSequenceGroup> groups;
};

/// Every test, in sets of groups. Test names are unique across it.
class TestSequenceCollection : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<TestSequenceCollection>& type);

    static constexpr float kCompensationTime = 0.2f;

    static Engine::Ref<TestSequenceCollection> Instance();

    /// Throws for a name that no sequence has, or when two have one name.
    Engine::Ref<TestSequence> GetTestSequence(const std::string& name);
    std::vector<Engine::Ref<TestSequence>> GetTestSequences();
    bool ShouldBePublished() const;
    void SetPublished();
    void SetTestSequenceCollectionDirty();
    int AccelerationFactor() const;
    float Compensation() const;

    int activeSet = 0;
    std::vector<TestSequenceSet> sets;
    bool dirty = false;
    Acceleration testAcceleration = Acceleration::None;

private:
    const std::map<std::string, Engine::Ref<TestSequence>>& Lookup();

    std::optional<std::map<std::string, Engine::Ref<TestSequence>>> sequenceLookup;
};

}  // namespace Zekko::AutomatedTesting
