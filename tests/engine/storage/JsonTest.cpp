/*
 * Writes described records to JSON text and reads them back, covering exact round trips, partial
 * texts and texts that must be refused. Reading fills an existing object through `Value`, so what
 * the text leaves out keeps its former value. Unfit input is expected to throw, never to be
 * clamped or to bring the process down.
 */
#include "engine/storage/Json.h"

#include <map>
#include <tuple>

#include "engine/reflection/Reflect.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

struct Record {
    static void Describe(TypeBuilder<Record>& type) {
        type.Field("count", &Record::count)
            .Field("ticks", &Record::ticks)
            .Field("share", &Record::share)
            .Field("word", &Record::word)
            .Field("hidden", &Record::hidden, Unsaved{})
            .Field("scores", &Record::scores)
            .Field("extra", &Record::extra)
            .Field("inner", &Record::inner);
    }

    int count = 0;
    std::int64_t ticks = 0;
    float share = 0;
    std::string word;
    int hidden = 0;
    std::map<std::string, bool> scores;
    std::optional<int> extra;
    std::vector<Record> inner;
};

enum class Shade { Light, Middle, Dark };
void Describe(EnumBuilder<Shade>& type) {
    type.Names({"Light", "Middle", "Dark"});
}

// The gap at bit 2 gives the tests a bit that belongs to no name.
enum class Marks { None = 0, Ring = 1, Dot = 4 };
void Describe(EnumBuilder<Marks>& type) {
    type.Flags().Value("Ring", Marks::Ring).Value("Dot", Marks::Dot);
}

struct Look {
    static void Describe(TypeBuilder<Look>& type) { type.Field("shade", &Look::shade).Field("marks", &Look::marks); }

    // Not the zero value, so a text without a shade can be told from one that sets 0.
    Shade shade = Shade::Dark;
    Marks marks = Marks::None;
};

using Serializer = EngineTest;

TEST_F(Serializer, AnEnumReadsOnlyItsOwnValuesAndAFlagsEnumOnlyItsOwnBits) {
    // 5 is Ring and Dot together, valid though it has no name of its own. The last text leaves out
    // the shade, which stays Dark.
    for (const auto& [text, shade, marks] : std::vector<std::tuple<std::string, Shade, Marks>>{
             {R"({"shade":0,"marks":0})", Shade::Light, Marks::None},
             {R"({"shade":1,"marks":5})", Shade::Middle, static_cast<Marks>(5)},
             {R"({"marks":4})", Shade::Dark, Marks::Dot}}) {
        Look look;
        Json::Read(text, Value::Of(look));
        EXPECT_EQ(look.shade, shade) << text;
        EXPECT_EQ(look.marks, marks) << text;
    }
    // Shade ends at 2, so 3 is the first value past it. For the flags, 2 is the unnamed bit and -1
    // sets every bit.
    for (const std::string_view text :
         {R"({"shade":3})", R"({"shade":5})", R"({"shade":-1})", R"({"marks":2})", R"({"marks":-1})"}) {
        Look look;
        EXPECT_ANY_THROW(Json::Read(text, Value::Of(look))) << text;
    }
}

TEST_F(Serializer, ValuesSurviveExactlyAndInDeclaredOrder) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the number must not pass
    // through one. The 7 in `hidden` must not appear in the text.
    Record record{-3, 9007199254740993, 0.1f, "é\"\n", 7, {{"a", true}}, 5};
    const std::string text = Json::Write(Value::Of(record));
    EXPECT_EQ(text, R"({"count":-3,"ticks":9007199254740993,"share":0.1,"word":"é\"\n",)"
                    R"("scores":[["a",true]],"extra":5,"inner":[]})");
    Record copy;
    Json::Read(text, Value::Of(copy));
    EXPECT_EQ(Json::Write(Value::Of(copy)), text);

    // JSON has no number for infinity, so only the round trip is checked, not the text.
    record.share = -INFINITY;
    Json::Read(Json::Write(Value::Of(record)), Value::Of(copy));
    EXPECT_EQ(copy.share, -INFINITY);
}

TEST_F(Serializer, ReadingChangesOnlyWhatTheTextHasAndReplacesLists) {
    Record record{.count = 1, .word = "kept", .inner = {{.count = 8}, {}}};
    // The list shrinks from two records to one, and that one starts from defaults instead of
    // taking over the old 8. The unsaved field and the unknown key are passed over without an
    // error.
    Json::Read(R"({"count":2,"hidden":9,"unknown":[],"inner":[{}]})", Value::Of(record));
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.word, "kept");
    EXPECT_EQ(record.hidden, 0);
    ASSERT_EQ(record.inner.size(), 1U);
    EXPECT_EQ(record.inner[0].count, 0);
}

TEST_F(Serializer, BadTextsThrowInsteadOfCrashing) {
    std::string deep;
    // Well formed but nested 20000 records deep, so that reading it with unlimited recursion could
    // exhaust the stack.
    for (int i = 0; i < 20000; ++i) {
        deep += R"({"inner":[)";
    }
    for (int i = 0; i < 20000; ++i) {
        deep += "]}";
    }
    // Several numbers are valid JSON but too large for their field: 4000000000 for an int, 2^64 -
    // 1 for a signed 64-bit integer and 1e200 for a float. An entry of `scores` must be a pair, so
    // an empty list fails.
    for (const std::string& text : std::vector<std::string>{
             "", "[]", R"({"count":)", R"({"count":"1"})", R"({"count":4000000000})", R"({"count":1e30})",
             R"({"ticks":18446744073709551615})", R"({"share":1e200})", R"({"word":3})", R"({"scores":[[]]})", deep}) {
        Record record;
        // The message is cut to 40 characters because the deep text has 240000.
        EXPECT_ANY_THROW(Json::Read(text, Value::Of(record))) << text.substr(0, 40);
    }
}

}  // namespace
