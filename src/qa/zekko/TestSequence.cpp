/*
 * Records a play session as timed steps plus a snapshot of saved entries and a random seed, then
 * hands it back as steps to replay. StartRecording checks its inputs, seeds the generator and
 * attaches navigators, which report to OnExecutedNavigation until StopRecording detaches them.
 * Actions and confirms are stored as their base types with serialized contents, and GetPortions
 * turns them back into their real types in time order. Setup must run before a replay and CleanUp
 * after it, because Setup overwrites preference entries that CleanUp puts back. The collection
 * finds sequences by blank-free name through a lookup that it builds on first use.
 */
#include "qa/zekko/TestSequence.h"

#include <random>

#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "qa/zekko/AutomatedTestManager.h"
#include "ui/framework/Book.h"

namespace Zekko::AutomatedTesting {

using namespace Engine;

namespace {

constexpr const char* kGameScene = "scenes/game";

// Drops spaces and tabs but no other white space. "Buy Sword" and "BuySword" therefore give the
// same name, which Lookup refuses as a duplicate.
std::string WithoutBlanks(std::string_view text) {
    std::string kept(text);
    std::erase_if(kept, [](char letter) { return letter == ' ' || letter == '\t'; });
    return kept;
}

std::string JoinNames(const std::vector<Ref<Tamsel::Page>>& pages) {
    std::string joined;
    for (const Ref<Tamsel::Page>& page : pages) {
        joined += (joined.empty() ? "" : ", ") + page->GetNode().Name();
    }
    return joined;
}

/// The distinct pages of `from` that `other` lacks.
std::vector<Ref<Tamsel::Page>> Lacking(const std::vector<Ref<Tamsel::Page>>& from,
                                       const std::vector<Ref<Tamsel::Page>>& other) {
    std::vector<Ref<Tamsel::Page>> lacking;
    for (const Ref<Tamsel::Page>& page : from) {
        if (std::ranges::count(other, page) == 0 && std::ranges::count(lacking, page) == 0) {
            lacking.push_back(page);
        }
    }
    return lacking;
}

}  // namespace

void TestPortion::Describe(TypeBuilder<TestPortion>& type) {
    type.Field("time", &TestPortion::time);
}

void TestAction::Describe(TypeBuilder<TestAction>& type) {
    type.Base<TestPortion>().Field("navigationAction", &TestAction::navigationAction);
}

void TestAction::Execute() {
    // The stored member is a plain NavigationAction, so calling it directly would not reach the
    // behaviour of the recorded kind. GetInheritedType supplies the object as its real type, along
    // with the box that holds it.
    const Core::Inherited<NavigationAction> made = Core::GetInheritedType(navigationAction);
    // The drawer keeps the action alive for as long as it shows.
    const std::shared_ptr<NavigationAction> action(made.object, [box = made.box](NavigationAction*) {});
    // The action receives its own shared pointer so that whatever it starts can hold on to it
    // after Execute returns. The pointer's deleter frees nothing itself: the box captured in it
    // goes when the last copy of the pointer does.
    action->Call(action);
}

// The remade action is a temporary that lasts until the end of this statement, so only the
// returned string outlives the call.
std::string TestAction::GetDescription() const {
    return Core::GetInheritedType(navigationAction).object->GetDescription();
}

void TestConfirm::Describe(TypeBuilder<TestConfirm>& type) {
    type.Base<TestPortion>().Field("serializedFieldStorage", &TestConfirm::serializedFieldStorage, NonPublic{});
}

ULVARO_REGISTER(ValueTestConfirm);

void ValueTestConfirm::Describe(TypeBuilder<ValueTestConfirm>& type) {
    type.Base<TestConfirm>()
        .Field("objectReference", &ValueTestConfirm::objectReference)
        .Field("propertyPath", &ValueTestConfirm::propertyPath)
        .Field("propertyValue", &ValueTestConfirm::propertyValue)
        .Field("objectType", &ValueTestConfirm::objectType)
        .Field("baked", &ValueTestConfirm::baked);
}

// Walks the path from the referenced object, one member per round, and returns the last member's
// value. With "Hero/stats/health", "Hero" is dropped, "stats" is read from the object and "health"
// from the result. A path without a slash is taken whole as one member name.
Box ValueTestConfirm::GetValue() {
    const Ref<Object> object = objectReference.Get();
    if (!object) {
        // Thrown before the walk, since there is nothing to read members from.
        throw std::runtime_error("Test Confirm Failed: the object of " + propertyPath + " is gone");
    }
    const std::size_t slash = propertyPath.find('/');
    std::string_view path =
        slash == std::string::npos ? std::string_view(propertyPath) : std::string_view(propertyPath).substr(slash + 1);
    Box current;
    Value at = Value::Of(*object);
    while (true) {
        const std::size_t next = path.find('/');
        const std::string_view name = path.substr(0, next);
        const Field* field = at.GetType().FindField(name);
        // A member that is not public is refused in the same way as one that does not exist.
        if (field == nullptr || !field->IsPublic()) {
            throw std::runtime_error(Format("{} has no public field or property {}", at.GetType().name, name));
        }
        // Get finishes reading through the view before the box it may point into is replaced. From
        // here until the view is set again below, the old view must not be used.
        current = field->Get(at);
        if (next == std::string_view::npos) {
            return current;
        }
        at = current.View();
        // A reference has to be followed to its object, because the next name is a member of that
        // object and not of the reference. Values of other kinds are searched as they are.
        if (at.GetKind() == Kind::Reference) {
            Object* const inner = at.GetObject();
            if (inner == nullptr) {
                // Only a reference in the middle of a path fails when it is none. At the end of
                // the path it has already been returned as the value, so a confirm can expect
                // none.
                throw std::runtime_error(Format("{} is none", name));
            }
            at = Value::Of(*inner);
        }
        path.remove_prefix(next + 1);
    }
}

// Set objectReference first, because GetValue reads through it. The path is stored before the read
// for the same reason. If the read throws, the new path stays while propertyValue keeps its
// earlier content.
void ValueTestConfirm::SetPath(std::string path) {
    propertyPath = std::move(path);
    propertyValue.Set(GetValue());
}

void ValueTestConfirm::OnConfirm() {
    const Box current = GetValue();
    // The stored item needs a type to be read back, and the current value's type is used for that.
    // When there is no current value, null is passed instead.
    const Box expected = propertyValue.Get(current ? &current.View().GetType() : nullptr);
    const auto text = [](const Box& value) { return value ? value.View().ToText() : std::string("none"); };
    // Values are compared by their text, so two that print alike count as equal. Two missing
    // values match, but a missing value does not match a present one, even if that one's text is
    // "none".
    const bool isSame = (!current && !expected) || (current && expected && text(current) == text(expected));
    if (!isSame) {
        throw std::runtime_error(
            Format("Expected Value {} is not the same as the Current Value {}", text(expected), text(current)));
    }
}

ULVARO_REGISTER(PageTestConfirm);

void PageTestConfirm::Describe(TypeBuilder<PageTestConfirm>& type) {
    type.Base<TestConfirm>().Field("activePages", &PageTestConfirm::activePages);
}

// Leaves out a page that its book shows by default, where the book sits on the page's parent node.
// A page with no parent, or whose parent has no book, stays in the list.
std::vector<Ref<Tamsel::Page>> PageTestConfirm::GetActivePages() {
    std::vector<Ref<Tamsel::Page>> pages = FindAllInScene<Tamsel::Page>();
    std::erase_if(pages, [](const Ref<Tamsel::Page>& page) {
        const Ref<Tamsel::Book> book =
            page->GetNode().Parent() ? page->GetNode().Parent()->Find<Tamsel::Book>() : nullptr;
        return book && book->DefaultPage() == page;
    });
    return pages;
}

// Compares the two lists as sets, so neither order nor repeats matter. With A and B recorded and B
// and C showing, the error names C. A is reported only once no extra page is left, because extras
// are checked first.
void PageTestConfirm::OnConfirm() {
    const std::vector<Ref<Tamsel::Page>> current = GetActivePages();
    if (const auto extra = Lacking(current, activePages); !extra.empty()) {
        throw std::runtime_error("Test Confirm Failed: Pages " + JoinNames(extra) + " are not supposed to be active.");
    }
    if (const auto missing = Lacking(activePages, current); !missing.empty()) {
        throw std::runtime_error("Test Confirm Failed: Pages " + JoinNames(missing) + " are supposed to be active.");
    }
}

void Describe(EnumBuilder<Acceleration>& type) {
    // The names follow the order of the enumerators, so a new enumerator needs its name at the
    // same position.
    type.Names({"None", "Low", "High"});
}

void Describe(EnumBuilder<TestSequence::RecordMode>& type) {
    type.Names({"NewSequence", "UpdateSequence"});
}

void TestSequence::PlayerData::Describe(TypeBuilder<PlayerData>& type) {
    type.Field("key", &PlayerData::key).Field("data", &PlayerData::data).Field("absent", &PlayerData::absent);
}

void TestSequence::KeySet::Describe(TypeBuilder<KeySet>& type) {
    type.Field("keys", &KeySet::keys);
}

ULVARO_REGISTER(TestSequence);

// recordingNavigators and defaultPlayerData have no entry here: they hold the state of a running
// recording or replay, not part of the recorded test.
void TestSequence::Describe(TypeBuilder<TestSequence>& type) {
    type.Field("sequenceName", &TestSequence::sequenceName)
        .Field("sceneBuildIndex", &TestSequence::sceneBuildIndex)
        .Field("recordingMode", &TestSequence::recordingMode)
        .Field("templateId", &TestSequence::templateId)
        .Field("navigatorClasses", &TestSequence::navigatorClasses)
        .Field("playerData", &TestSequence::playerData)
        .Field("actions", &TestSequence::actions)
        .Field("confirms", &TestSequence::confirms)
        .Field("startTime", &TestSequence::startTime)
        .Field("recording", &TestSequence::recording)
        .Field("recorded", &TestSequence::recorded)
        .Field("randomSeed", &TestSequence::randomSeed)
        .Field("startRecordOnPlay", &TestSequence::startRecordOnPlay);
}

// The navigators were given this object as their listener, so those still attached are told to let
// go before it disappears.
TestSequence::~TestSequence() {
    for (const auto& navigator : recordingNavigators) {
        navigator->StopListeningAndRecording(*this);
    }
}

std::string TestSequence::TestName() const {
    return WithoutBlanks(sequenceName);
}

void TestSequence::StartRecording() {
    if (recording) {
        return;
    }
    // Everything is checked before anything starts, so that a refused recording leaves nothing listening.
    std::vector<std::shared_ptr<Navigator>> navigators;
    for (const Core::SerializedType& record : navigatorClasses) {
        // The base type passed in limits the result to navigators, which the cast below relies on.
        // A type without a make operation cannot be instantiated and is refused as well.
        const Type* type = record.GetUnSerializedBase(TypeOf<Navigator>());
        if (type == nullptr || type->operations.make == nullptr) {
            throw std::runtime_error("The navigator class " + record.typeName + " cannot be made");
        }
        Box made(*type);
        auto* const navigator = static_cast<Navigator*>(made.View().AddressAs(TypeOf<Navigator>()));
        // The pointer refers to the navigator inside the box, and the copy of the box in the
        // deleter keeps it alive. The deleter must not delete the pointer, because the box owns
        // the memory.
        navigators.emplace_back(navigator, [made](Navigator*) {});
    }
    if (navigators.empty()) {
        throw std::runtime_error("No Navigators have been selected for recording test sequences.");
    }
    // Only a new sequence takes a snapshot and so needs the key list. An update reuses the
    // playerData it already has. RecordPlayerData makes the same check, but by then the seed would
    // already have been replaced.
    if (recordingMode == RecordMode::NewSequence && !Shared<Preferences>().Has(kKeyDataKey)) {
        throw std::runtime_error(std::string("Available keys should be stored as a {keys:[key1, key2]} string in ") +
                                 "the preference store under key '" + kKeyDataKey + "'");
    }
    const std::vector<std::string> scenes = Content().SceneNames();
    // If the scene is not among the names, the index equals the number of scenes, one past the
    // last valid one.
    sceneBuildIndex = static_cast<int>(std::ranges::find(scenes, kGameScene) - scenes.begin());
    // Both bounds are included, so the seed lies between 0 and 9999. It is kept and applied at
    // once, so the recording draws from the same seed that ApplyTestRandomEngine sets for a
    // replay.
    randomSeed = std::uniform_int_distribution<int>(0, 9999)(*std::make_unique<std::random_device>());
    Random::Seed(static_cast<std::uint64_t>(randomSeed));
    // An update plays from the stored snapshot, so that is written to the store and StopRecording
    // must undo it. A new sequence leaves the store alone and copies the entries from it.
    if (recordingMode == RecordMode::UpdateSequence) {
        ApplyTestPlayerData();
    } else {
        RecordPlayerData();
    }
    for (const auto& navigator : navigators) {
        navigator->StartListeningAndRecording(*this);
        recordingNavigators.push_back(navigator);
    }
    // Step times are measured from here, after the store and the navigators are ready, so the
    // setup does not count as waiting time.
    startTime = static_cast<float>(Time::Now());
    recording = true;
}

void TestSequence::StopRecording() {
    // The loop runs over a copy, so it stays valid even if stopping a navigator leads to a change
    // in the member list.
    for (const auto& navigator : std::vector(recordingNavigators)) {
        navigator->StopListeningAndRecording(*this);
    }
    recordingNavigators.clear();
    // This must be tested before the mode changes below, since only an update replaced entries in
    // the store. From then on the mode is UpdateSequence, so recording again starts from the same
    // snapshot.
    if (recordingMode == RecordMode::UpdateSequence) {
        ReInstatePlayerData();
    }
    recordingMode = RecordMode::UpdateSequence;
    recording = false;
    recorded = true;
}

void TestSequence::OnExecutedNavigation(NavigationAction& navigationAction) {
    actions.emplace_back(static_cast<float>(Time::Now()) - startTime, navigationAction);
}

// The order matters: OnRecord fills in the members of the concrete confirm, and Parse then stores
// them in serializedFieldStorage. The list holds plain TestConfirm objects, so push_back copies
// just the base part, and anything not parsed by then would be lost.
void TestSequence::RecordConfirm(TestConfirm& confirm) {
    confirm.time = static_cast<float>(Time::Now()) - startTime;
    confirm.OnRecord();
    confirm.Parse();
    confirms.push_back(confirm);
}

// Each portion waits for the gap since the one before it, and the first waits from time 0. Actions
// at 1.0 and 2.5 with a confirm at 1.0 give waits of 1.0, 0 and 1.5, with the confirm second. The
// steps are newly made objects, so running them does not alter the recorded lists.
std::vector<TestSequence::Portion> TestSequence::GetPortions() {
    std::vector<std::shared_ptr<TestPortion>> portions;
    portions.reserve(actions.size() + confirms.size());
    for (const TestAction& action : actions) {
        portions.push_back(std::make_shared<TestAction>(action));
    }
    for (const TestConfirm& confirm : confirms) {
        const Core::Inherited<TestConfirm> made = Core::GetInheritedType(confirm);
        portions.emplace_back(made.object, [box = made.box](TestPortion*) {});
    }
    // The sort has to be stable: actions were added first, and that is what keeps them ahead of
    // confirms with an equal time.
    std::ranges::stable_sort(portions, {}, &TestPortion::time);
    std::vector<Portion> timed;
    timed.reserve(portions.size());
    float previous = 0;
    for (const auto& portion : portions) {
        timed.push_back({portion->time - previous, portion});
        previous = portion->time;
    }
    return timed;
}

// Takes the latest step time and adds a compensation for each step. Actions at 1 and 4 and a
// confirm at 5 give 5 + 3 × 0.2 = 5.6 seconds without acceleration, and 5 + 3 × 0.8 = 7.4 at High.
float TestSequence::GetLength() const {
    if (actions.empty()) {
        return 0;
    }
    float latest = 0;
    for (const TestAction& action : actions) {
        latest = std::max(latest, action.time);
    }
    for (const TestConfirm& confirm : confirms) {
        latest = std::max(latest, confirm.time);
    }
    const Ref<TestSequenceCollection> collection = TestSequenceCollection::Instance();
    const float compensation = collection ? collection->Compensation() : TestSequenceCollection::kCompensationTime;
    return latest + compensation * static_cast<float>(actions.size() + confirms.size());
}

void TestSequence::Setup() {
    ApplyTestRandomEngine();
    ApplyTestPlayerData();
}

void TestSequence::ApplyTestRandomEngine() const {
    Random::Seed(static_cast<std::uint64_t>(randomSeed));
}

void TestSequence::RecordPlayerData() {
    Preferences& store = Shared<Preferences>();
    // The entry under kKeyDataKey is itself a JSON list of the keys to save. It is read in full
    // before playerData is cleared, so a missing list leaves the earlier snapshot in place.
    const std::optional<std::string> list = store.Get(kKeyDataKey);
    if (!list) {
        throw std::runtime_error(std::string("Available keys should be stored as a {keys:[key1, key2]} string in ") +
                                 "the preference store under key '" + kKeyDataKey + "'");
    }
    KeySet keys;
    Json::Read(*list, Value::Of(keys));
    playerData.clear();
    // Only the keys of the list: the saved assets, and nothing else of the store.
    for (const std::string& key : keys.keys) {
        const std::optional<std::string> data = store.Get(key);
        // An empty string alone could mean either an empty entry or none, so the flag records
        // which it was.
        playerData.push_back({key, data.value_or(""), !data});
    }
}

void TestSequence::ApplyTestPlayerData() {
    if (playerData.empty()) {
        return;
    }
    Preferences& store = Shared<Preferences>();
    // This replaces any earlier backup. Call ReInstatePlayerData before applying again, or the
    // backup will hold the test's values and not the player's.
    defaultPlayerData.emplace();
    for (const PlayerData& entry : playerData) {
        const std::optional<std::string> data = store.Get(entry.key);
        defaultPlayerData->push_back({entry.key, data.value_or(""), !data});
    }
    // Writing waits until the whole backup is made. If a key were listed twice and both steps
    // shared one loop, the second backup would pick up the test value just written.
    for (const PlayerData& entry : playerData) {
        if (entry.absent) {
            store.Delete(entry.key);
        } else {
            store.Set(entry.key, entry.data);
        }
    }
}

void TestSequence::ReInstatePlayerData() {
    if (!defaultPlayerData) {
        return;
    }
    Preferences& store = Shared<Preferences>();
    for (const PlayerData& entry : *defaultPlayerData) {
        // An entry that was not there goes away again, rather than coming back empty.
        if (entry.absent) {
            store.Delete(entry.key);
        } else {
            store.Set(entry.key, entry.data);
        }
    }
    // Dropping the backup turns a second call into a no-op, so later changes to the store are not
    // overwritten.
    defaultPlayerData.reset();
}

// Repeating a call changes nothing: a class already listed is not added again, and removing an
// unlisted one is ignored.
void TestSequence::SetNavigatorClass(const Type& type, bool present) {
    const Core::SerializedType record = Core::SerializedType::GetSerializedType(&type);
    const auto found = std::ranges::find(navigatorClasses, record);
    if (present && found == navigatorClasses.end()) {
        navigatorClasses.push_back(record);
    } else if (!present && found != navigatorClasses.end()) {
        navigatorClasses.erase(found);
    }
}

// StartRecording does not empty these lists, so new steps are appended to the old ones unless this
// runs first. The snapshot, the seed and the recording mode are kept.
void TestSequence::ClearRecording() {
    actions.clear();
    confirms.clear();
    startTime = 0;
    recorded = false;
}

// TestName follows sequenceName, so a lookup that a collection has already built still holds the
// old name until SetTestSequenceCollectionDirty is called.
void TestSequence::SetName(const std::string& newName) {
    Asset::SetName(newName);
    sequenceName = newName;
}

void TestSequenceGroup::Describe(TypeBuilder<TestSequenceGroup>& type) {
    type.Field("name", &TestSequenceGroup::name).Field("testSequences", &TestSequenceGroup::testSequences);
}

std::string TestSequenceGroup::GroupName() const {
    return WithoutBlanks(name);
}

void TestSequenceSet::Describe(TypeBuilder<TestSequenceSet>& type) {
    type.Field("name", &TestSequenceSet::name).Field("groups", &TestSequenceSet::groups);
}

std::string TestSequenceSet::SetName() const {
    return WithoutBlanks(name);
}

ULVARO_REGISTER(TestSequenceCollection);

void TestSequenceCollection::Describe(TypeBuilder<TestSequenceCollection>& type) {
    type.Field("activeSet", &TestSequenceCollection::activeSet)
        .Field("sets", &TestSequenceCollection::sets)
        .Field("dirty", &TestSequenceCollection::dirty)
        .Field("testAcceleration", &TestSequenceCollection::testAcceleration);
}

// Null when there is no manager, so callers must check, as GetLength does by falling back to the
// plain compensation time.
Ref<TestSequenceCollection> TestSequenceCollection::Instance() {
    const Ref<AutomatedTestManager> manager = AutomatedTestManager::Instance();
    return manager ? manager->tests : nullptr;
}

// The returned reference points into the cached map and is invalid once
// SetTestSequenceCollectionDirty drops it.
const std::map<std::string, Ref<TestSequence>>& TestSequenceCollection::Lookup() {
    if (!sequenceLookup) {
        std::map<std::string, Ref<TestSequence>> made;
        for (const TestSequenceSet& set : sets) {
            for (const TestSequenceGroup& group : set.groups) {
                for (const Ref<TestSequence>& sequence : group.testSequences) {
                    if (!sequence) {
                        throw std::runtime_error("The test collection holds an empty sequence");
                    }
                    if (!made.emplace(sequence->TestName(), sequence).second) {
                        throw std::runtime_error("Two test sequences are named " + sequence->TestName());
                    }
                }
            }
        }
        // The map is stored only when complete. If an empty slot or a duplicate name throws above,
        // nothing is cached and the next call builds it afresh.
        sequenceLookup = std::move(made);
    }
    return *sequenceLookup;
}

// The name must be given without blanks, as TestName returns it: "Buy Sword" is not found,
// "BuySword" is.
Ref<TestSequence> TestSequenceCollection::GetTestSequence(const std::string& name) {
    const auto& lookup = Lookup();
    const auto found = lookup.find(name);
    if (found == lookup.end()) {
        throw std::runtime_error("No test sequence is named " + name);
    }
    return found->second;
}

// The result is ordered by test name, not by set and group, and the call throws when the lookup
// cannot be built.
std::vector<Ref<TestSequence>> TestSequenceCollection::GetTestSequences() {
    std::vector<Ref<TestSequence>> all;
    for (const auto& [name, sequence] : Lookup()) {
        all.push_back(sequence);
    }
    return all;
}

bool TestSequenceCollection::ShouldBePublished() const {
    if (dirty) {
        return true;
    }
    for (const TestSequenceSet& set : sets) {
        for (const TestSequenceGroup& group : set.groups) {
            for (const Ref<TestSequence>& sequence : group.testSequences) {
                // An empty slot counts as a change here, whereas Lookup throws on one.
                if (!sequence || sequence->ShouldPublish()) {
                    return true;
                }
            }
        }
    }
    return false;
}

void TestSequenceCollection::SetPublished() {
    dirty = false;
    for (const TestSequenceSet& set : sets) {
        for (const TestSequenceGroup& group : set.groups) {
            for (const Ref<TestSequence>& sequence : group.testSequences) {
                if (sequence) {
                    sequence->SetPublished();
                }
            }
        }
    }
}

void TestSequenceCollection::SetTestSequenceCollectionDirty() {
    dirty = true;
    // The cached names may no longer match the sets, so the next search has to rebuild them.
    sequenceLookup.reset();
}

int TestSequenceCollection::AccelerationFactor() const {
    switch (testAcceleration) {
        case Acceleration::Low: return 2;
        case Acceleration::High: return 4;
        case Acceleration::None: break;
    }
    return 1;
}

// The allowance grows with the speed: 0.2 seconds a step at None, 0.4 at Low and 0.8 at High.
float TestSequenceCollection::Compensation() const {
    return kCompensationTime * static_cast<float>(AccelerationFactor());
}

}  // namespace Zekko::AutomatedTesting
