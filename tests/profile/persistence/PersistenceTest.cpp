/*
 * Follows a diary through saving and loading, reading the exact text in the preference store.
 * Start() loads a scene whose manager fills the listed assets from defaults and stored entries;
 * later checks, made every third of a second, or a quit write changes back. Entries to be read
 * must therefore be stored before Start(), and a second Start() stands for a relaunch. The last
 * test uses the same item list to name objects in messages.
 */
#include <gmock/gmock.h>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/storage/Preferences.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "support/EngineTest.h"

namespace {

struct Diary : Engine::Asset {
    static void Describe(Engine::TypeBuilder<Diary>& type) {
        type.Field("day", &Diary::day).Field("note", &Diary::note).Field("keepsake", &Diary::keepsake);
    }

    int day = 0;
    std::string note;
    Engine::Ref<Engine::Rect> keepsake;
};

ULVARO_REGISTER(Diary);

class Persistence : public EngineTest {
protected:
    Persistence() {
        auto& content = Engine::Content();
        // The unlisted diary is among the manager's persistents but has no id in the item list.
        content.Define("diaries", "{type: Diary, assets: {first: {note: authored}, second: {}, unlisted: {}}}");
        content.Define("shell", "{name: Shell, Rect: {}}");
        content.Define(
            "items", "{type: PersistentItems, persistentItems: [[1, diaries/first], [2, diaries/second], [9, shell]]}");
    }

    void Start() {
        LoadScene(R"(
children:
  - name: Saves
    PersistenceManager:
      persistentItems: items
      persistents: [diaries/first, diaries/unlisted, diaries/second]
      defaultSet: {persistentItems: items, defaults: [[diaries/first, '{"day":4}']]}
)");
    }

    static Diary& First() { return Engine::Content().Load<Diary>("diaries/first"); }
    static Engine::Rect& Shell() { return Engine::Content().Load<Engine::Rect>("shell"); }
    static Engine::Preferences& Store() { return Engine::Shared<Engine::Preferences>(); }
};

TEST_F(Persistence, ReferencesBecomeTokensButStringsAreLeftAlone) {
    Start();
    // The note looks like a reference token and like escaped JSON, yet must come back letter for
    // letter. The real reference is written as the bare token, without quotes.
    const std::string note = R"(\"{CPI_Index::9} {"$ref":1})";
    First().note = note;
    First().keepsake = Shell();
    // Long enough for one check, which falls due after a third of a second.
    RunSeconds(0.4f);
    EXPECT_EQ(Store().Get("1"), R"({"day":4,"note":"\\\"{CPI_Index::9} {\"$ref\":1}","keepsake":{CPI_Index::9}})");
    // An asset without an id gets no entry, not even under a placeholder key.
    EXPECT_FALSE(Store().Has("-1"));
    Start();
    EXPECT_EQ(First().note, note);
    EXPECT_EQ(First().keepsake, &Shell());
}

TEST_F(Persistence, AnOldEntryLiesOverTheDefaultsAndAQuietGameWritesNothing) {
    Store().Set("1", R"({"keepsake":{CPI_Index::77}})");
    Start();
    EXPECT_EQ(First().day, 4);
    // The authored note is gone too: the defaults start from a blank record, not from the asset as
    // authored.
    EXPECT_EQ(First().note, "");
    RunSeconds(0.4f);
    // The first check has written the complete record. Deleted now, it would return if any of the
    // following six checks wrote an unchanged diary.
    Store().Delete("1");
    RunSeconds(2);
    EXPECT_FALSE(Store().Has("1"));
}

TEST_F(Persistence, ChecksCatchUpOnTheRealTimeOfALongFrameThatTheGameCutShort) {
    Start();
    RunSeconds(0.4f);
    const double before = Engine::Time::Now();
    // Game time moves by kLongestFrame at most, while the checks count the full two seconds.
    runtime.Step(2);
    EXPECT_FLOAT_EQ(static_cast<float>(Engine::Time::Now() - before), Engine::Runtime::kLongestFrame);

    // Two seconds hold six checks: the long frame makes one, and each of the next five frames one more.
    for (int frame = 1; frame <= 6; ++frame) {
        // Five checks are still owed, so days 1 to 5 are stored as they are set; the sixth frame
        // finds none left and the store stays at 5.
        First().day = frame;
        runtime.Step(0.001f);
        EXPECT_THAT(Store().Get("1").value_or(""),
                    testing::HasSubstr(Engine::Format(R"("day":{})", std::min(frame, 5))))
            << "frame " << frame;
    }
}

TEST_F(Persistence, AnUnreadableEntryIsKeptAndCostsOnlyItsOwnPersistent) {
    // The day is readable but the note is not, and the entry is refused as a whole: day stays at
    // the default 4, not 8.
    const std::string broken = R"({"day":8,"note":5})";
    Store().Set("1", broken);
    Store().Set("2", R"({"day":6})");
    Start();
    RunSeconds(0.4f);
    EXPECT_EQ(First().day, 4);
    EXPECT_EQ(Engine::Content().Load<Diary>("diaries/second").day, 6);
    EXPECT_EQ(Store().Get("1.unreadable"), broken);
}

TEST_F(Persistence, QuittingSavesAndAnUnlistedReferenceIsStoredAsNone) {
    Engine::Shared<Engine::Device>().isDevelopmentRun = true;
    Start();
    // This rectangle is not in the item list, so it has no id and is stored as 0.
    First().keepsake = Engine::Node::Create("Stray").Add<Engine::Rect>();
    // No frame has run since Start(), so the write comes from the quit and not from a check.
    runtime.AnnounceQuit();
    EXPECT_EQ(Store().Get("1"), R"({"day":4,"note":"","keepsake":{CPI_Index::0}})");
    EXPECT_EQ(Store().Get("PlayerPrefKeys"), R"({"keys":["1","2"]})");
}

TEST_F(Persistence, MessagesNameObjectsByPosition) {
    Start();
    // Messages use the zero-based place in the item list, 2 for the shell, and not its saved id 9.
    EXPECT_EQ(SceneObjectEncoder::GetId(Shell()), "2");
    EXPECT_EQ(SceneObjectEncoder::Get<Engine::Rect>("2"), &Shell());
    // Place 0 exists but holds a diary, not a Rect. Place 3 is past the end, and "2x" is refused
    // despite its valid beginning.
    for (const char* text : {"null", "-1", "3", "0", "2x", ""}) {
        EXPECT_FALSE(SceneObjectEncoder::Get<Engine::Rect>(text)) << text;
    }
    // Two items share id 1, so the list itself must fail to load.
    Engine::Content().Define("twice", "{type: PersistentItems, persistentItems: [[1, shell], [1, diaries/first]]}");
    EXPECT_ANY_THROW(Engine::Content().LoadObject("twice"));
}

}  // namespace
