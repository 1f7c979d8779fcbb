/*
 * Turns stored records into one UTF-16 blob for the cloud and loads such blobs back, checking the
 * live ledgers and the preference store separately. Records are kept in the store under their item
 * id as text, so item 1 is key "1". Tests change a ledger, call Save() to bring it into the store,
 * then build or load a blob from there. The last test covers the marker that tells one device from
 * another.
 */
#include <algorithm>

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/storage/Preferences.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/persistence/Strangeness.h"
#include "support/EngineTest.h"

namespace {

struct Ledger : Engine::Asset {
    // The fields appear in the JSON in the order they are described here, which the exact strings
    // below depend on.
    static void Describe(Engine::TypeBuilder<Ledger>& type) {
        type.Field("coins", &Ledger::coins).Field("owner", &Ledger::owner);
    }

    int coins = 0;
    std::string owner;
};

ULVARO_REGISTER(Ledger);

using Cassette::SavedItem;

class CloudBlob : public EngineTest {
protected:
    CloudBlob() {
        auto& content = Engine::Content();
        content.Define("ledgers", "{type: Ledger, assets: {first: {}, second: {}, third: {}}}");
        content.Define("items",
                       "{type: PersistentItems, persistentItems: [[1, ledgers/first], [2, ledgers/second], "
                       "[3, ledgers/third]]}");
        LoadScene(R"(
children:
  - name: Saves
    PersistenceManager:
      persistentItems: items
      persistents: [ledgers/first, ledgers/second, ledgers/third]
)");
    }

    // Loading hands out the same object each time, so a change made through one call is seen by
    // the manager and by later calls.
    static Ledger& Get(const char* name) { return Engine::Content().Load<Ledger>(std::string("ledgers/") + name); }
    static Engine::Preferences& Store() { return Engine::Shared<Engine::Preferences>(); }
    static Cassette::PersistenceManager& Manager() { return At<Cassette::PersistenceManager>("Saves"); }
};

}  // namespace

TEST_F(CloudBlob, HoldsEveryPersistentInOrderAsStoredAndAnUnstoredOneEmpty) {
    Get("first").coins = 5;
    Get("second").owner = "Zoë";
    Manager().Save();
    // Takes away one stored record while its ledger stays loaded, which shows that the items are
    // read from the store and not from memory.
    Store().Delete("3");
    const std::vector<SavedItem> items = Manager().GetRecordableSavedItems();
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].id, 1);
    EXPECT_EQ(items[0].data, Store().Get("1"));
    EXPECT_EQ(items[1].data, R"({"coins":0,"owner":"Zoë"})");
    EXPECT_EQ(items[2].id, 3);
    EXPECT_EQ(items[2].data, "");

    // The bytes are the record's JSON in UTF-16 little-endian, every character kept.
    const std::string bytes = Manager().GetByteSaveInformation();
    // The lengths are given because the text holds zero bytes, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("{\0\"\0", 4));
    EXPECT_NE(bytes.find(std::string("Z\0o\0\xEB\0", 6)), std::string::npos);
    // Each record travels as a string inside the outer JSON, hence the escaped quotes.
    EXPECT_EQ(Cassette::DecodeUtf16Le(bytes),
              R"({"savedItems":[{"id":1,"data":"{\"coins\":5,\"owner\":\"\"}"},)"
              R"({"id":2,"data":"{\"coins\":0,\"owner\":\"Zoë\"}"},{"id":3,"data":""}]})");
}

TEST_F(CloudBlob, LoadingTheBlobJustMadeChangesNothingAndWritesNothing) {
    Get("first").coins = 5;
    Manager().Save();
    const std::string bytes = Manager().GetByteSaveInformation();
    // Acts as a probe: had loading written anything, key "1" would exist again.
    Store().Delete("1");
    ASSERT_TRUE(Manager().LoadFromByteInformation(bytes));
    EXPECT_EQ(Get("first").coins, 5);
    EXPECT_FALSE(Store().Has("1"));
}

TEST_F(CloudBlob, AnotherDevicesBlobIsStoredBeforeTheReloadAndAMissingItemKeepsItsPersistent) {
    Get("first").coins = 900;
    Get("second").coins = 40;
    Manager().Save();
    std::vector<SavedItem> other = Manager().GetRecordableSavedItems();
    // Drops the second ledger's item, saved with 40 coins, so loading must leave that ledger at
    // its later 7.
    other.erase(other.begin() + 1);
    Get("first").coins = 3;
    Get("second").coins = 7;
    Manager().Save();
    ASSERT_TRUE(Manager().LoadFromSavedItems(other));
    EXPECT_EQ(Get("first").coins, 900);
    EXPECT_EQ(Get("second").coins, 7);
    // The loaded record is in the store without a further Save().
    EXPECT_EQ(Store().Get("1"), R"({"coins":900,"owner":""})");
}

TEST_F(CloudBlob, AnItemThatDoesNotReadLoadsNothingAtAll) {
    Get("first").coins = 3;
    Manager().Save();
    // The first item is sound and the second has text where a number belongs. Nothing of the first
    // may be applied, so all items have to be read before any is stored.
    const std::vector<SavedItem> bad = {{1, R"({"coins":900,"owner":""})"}, {2, R"({"coins":"many"})"}};
    EXPECT_FALSE(Manager().LoadFromSavedItems(bad));
    EXPECT_EQ(Get("first").coins, 3);
    EXPECT_EQ(Store().Get("1"), R"({"coins":3,"owner":""})");
    EXPECT_FALSE(TakeLog(Engine::Log::Level::Error).empty());

    // In turn: an odd number of bytes, a low surrogate with no high one before it, an array in
    // place of the object, an id that is text, and text that is not JSON.
    for (const std::string& bytes :
         {std::string("{\0", 2) + "x", std::string("\x00\xDC", 2), Cassette::EncodeUtf16Le("[1,2]"),
          Cassette::EncodeUtf16Le(R"({"savedItems":[{"id":"one"}]})"), Cassette::EncodeUtf16Le("not json")}) {
        EXPECT_FALSE(Manager().LoadFromByteInformation(bytes));
    }
    EXPECT_EQ(Get("first").coins, 3);
    TakeLog(Engine::Log::Level::Error);
}

TEST_F(CloudBlob, WhileHeldNothingIsRecorded) {
    Manager().HoldRecording(true);
    Get("first").coins = 11;
    RunSeconds(1);
    Manager().Save();
    // Neither the checks during that second nor the explicit Save() may write. Compared by
    // content, as an earlier record may already be stored.
    EXPECT_NE(Store().Get("1"), R"({"coins":11,"owner":""})");
    Manager().HoldRecording(false);
    // The change made while held is not lost; the first save after release writes it.
    Manager().Save();
    EXPECT_EQ(Store().Get("1"), R"({"coins":11,"owner":""})");
}

TEST_F(CloudBlob, UnicodeOutsideTheBasicPlaneTakesTwoUnitsEachWay) {
    const std::string text = "a\xF0\x9F\x8E\xB2z";
    const std::string bytes = Cassette::EncodeUtf16Le(text);
    // U+1F3B2 becomes the surrogates D83C and DFB2, each with its low byte first, so three
    // characters take eight bytes.
    EXPECT_EQ(bytes, std::string("a\0\x3C\xD8\xB2\xDFz\0", 8));
    EXPECT_EQ(Cassette::DecodeUtf16Le(bytes), text);
    // A high surrogate followed by an ordinary z is refused.
    EXPECT_THROW(Cassette::DecodeUtf16Le(std::string("\x3C\xD8z\0", 4)), Cassette::BlobError);
}

TEST_F(CloudBlob, TheDeviceMarkerIsMadeOnFirstReadAndOnlyThen) {
    EXPECT_FALSE(Cassette::Strangeness::IsDeviceStrange(std::nullopt));
    EXPECT_TRUE(Cassette::Strangeness::IsDeviceStrange("Ab3dE6gH9j"));
    // Asking whether a device is strange does not create the marker; the first StrangenessValue()
    // below does.
    EXPECT_FALSE(Store().Has(Cassette::Strangeness::strangenessKey));
    const std::string own = Cassette::Strangeness::StrangenessValue();
    EXPECT_EQ(own.size(), 10U);
    // The cast matters, since std::isalnum is undefined for negative char values.
    EXPECT_TRUE(std::ranges::all_of(own, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }));
    EXPECT_EQ(Cassette::Strangeness::StrangenessValue(), own);
    EXPECT_FALSE(Cassette::Strangeness::IsDeviceStrange(own));
    // The comparison is exact, so a trailing blank makes another device of it.
    EXPECT_TRUE(Cassette::Strangeness::IsDeviceStrange(own + " "));
    Cassette::Strangeness::SetStrangenessValue("Ab3dE6gH9j");
    EXPECT_FALSE(Cassette::Strangeness::IsDeviceStrange("Ab3dE6gH9j"));
}
