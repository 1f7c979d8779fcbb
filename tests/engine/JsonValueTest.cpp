/*
 * Pins down the JSON reader and writer by parsing short texts and comparing the values, the dumped
 * text or the error thrown. Several tests go round the full path, from text to value and back, so
 * a change to one side shows up against the other. The unpadded Base64 encoder is checked at the
 * end against known results.
 */
#include <gtest/gtest.h>

#include "engine/storage/Base64.h"
#include "engine/storage/JsonValue.h"

using Engine::JsonValue;

TEST(JsonValue, KeepsWholeNumbersExactAndMembersInOrder) {
    // The first number is 2^53 + 1, which a double cannot hold, and the second is the lowest
    // 64-bit integer. A parser that went through double would change the first.
    const JsonValue value = JsonValue::Parse(R"({"z":9007199254740993,"a":-9223372036854775808,"m":1.5,"e":1e3})");
    EXPECT_EQ(value.Find("z")->AsInt(), 9'007'199'254'740'993);
    EXPECT_EQ(value.Find("a")->AsInt(), INT64_MIN);
    EXPECT_EQ(value.Find("m")->GetKind(), JsonValue::Kind::Double);
    EXPECT_EQ(value.Find("e")->GetKind(), JsonValue::Kind::Double);
    // The exponent form comes back as 1000.0, not 1000, so that parsing the dump gives a Double
    // again and the comparison below holds.
    EXPECT_EQ(value.Dump(), R"({"z":9007199254740993,"a":-9223372036854775808,"m":1.5,"e":1000.0})");
    EXPECT_EQ(JsonValue::Parse(value.Dump()), value);
}

TEST(JsonValue, TellsAnAbsentMemberFromAnEmptyOne) {
    const JsonValue value = JsonValue::Parse(R"({"empty":"","none":null})");
    // A missing member is a null pointer, while a member set to null is a value whose IsNull is
    // true. Callers must test the pointer before using it.
    EXPECT_EQ(value.Find("missing"), nullptr);
    EXPECT_EQ(value.Find("empty")->AsText(), "");
    EXPECT_TRUE(value.Find("none")->IsNull());
}

TEST(JsonValue, ReadsEscapesAndWritesControlCharactersEscaped) {
    const JsonValue value = JsonValue::Parse(R"(["\u00e9\ud83d\ude00\n\"\\\/"])");
    // The surrogate pair d83d de00 joins into one code point, U+1F600, written as four bytes of
    // UTF-8.
    EXPECT_EQ(value.AsArray()[0].AsText(), "\xc3\xa9\xf0\x9f\x98\x80\n\"\\/");
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x01b"
    // would be a single character.
    EXPECT_EQ(JsonValue(std::string("a\x01"
                                    "b"))
                  .Dump(),
              R"("a\u0001b")");
    // A text written straight into a reply is escaped as a dumped value is, and reads back whole.
    for (const std::string& text :
         {std::string("plain"), std::string("\"quoted\" \\ back\tslash\r\n"), std::string("nul\0and\x1f", 8),
          std::string("\xc3\xa9 \xf0\x9f\x98\x80"), std::string()}) {
        std::string written = "[";
        Engine::AppendJsonText(written, text);
        written += ']';
        EXPECT_EQ(written, JsonValue::MakeArray({JsonValue(text)}).Dump());
        EXPECT_EQ(JsonValue::Parse(written).AsArray()[0].AsText(), text);
    }
}

TEST(JsonValue, RefusesWhatIsNotStrictJson) {
    // Beyond broken syntax, the list covers a number too large for a double, a raw control
    // character, lone surrogates, malformed UTF-8, text after the value and a repeated member
    // name.
    const std::vector<std::string> refused = {
        "",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "01",
        "1.",
        ".5",
        "+1",
        "NaN",
        "1e999",
        "'a'",
        "\"\x01\"",
        "\"\\x\"",
        "\"\\ud800\"",
        "\"\\udc00x\"",
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "[1] 2",
        "{\"a\":1,\"a\":2}",
        "tru",
        std::string(JsonValue::kMaxDepth + 1, '[') + std::string(JsonValue::kMaxDepth + 1, ']'),
    };
    for (const std::string& text : refused)
        EXPECT_THROW(JsonValue::Parse(text), Engine::JsonError) << text;
    // The depth limit is inclusive: kMaxDepth nested arrays parse, and one more is refused above.
    EXPECT_NO_THROW(JsonValue::Parse(std::string(JsonValue::kMaxDepth, '[') + std::string(JsonValue::kMaxDepth, ']')));
}

TEST(JsonValue, AReaderOfTheWrongKindThrows) {
    const JsonValue value = JsonValue::Parse(R"({"n":1,"t":"x"})");
    EXPECT_THROW(value.Find("n")->AsText(), Engine::JsonError);
    EXPECT_THROW(value.Find("t")->AsInt(), Engine::JsonError);
    // A whole number may be read as a double, but text is never read as a number. Find on a value
    // that is not an object gives null instead of throwing.
    EXPECT_DOUBLE_EQ(value.Find("n")->AsDouble(), 1.0);
    EXPECT_EQ(value.Find("n")->Find("x"), nullptr);
}

TEST(JsonValue, SettingAMemberKeepsItsPlace) {
    JsonValue value = JsonValue::MakeObject({{"a", 1}, {"b", 2}});
    value.Set("a", 3);
    value.Set("c", 4);
    EXPECT_EQ(value.Dump(), R"({"a":3,"b":2,"c":4})");
}

TEST(Base64Url, EncodesWithoutPadding) {
    const auto encode = [](std::string_view text) {
        return Engine::EncodeBase64Url(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    };
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(encode("f"), "Zg");
    EXPECT_EQ(encode("fo"), "Zm8");
    EXPECT_EQ(encode("foo"), "Zm9v");
    // These bytes split into the six-bit values 62, 63 and 60. The URL alphabet writes the first
    // two as "-" and "_" where plain Base64 has "+" and "/".
    EXPECT_EQ(encode("\xfb\xff"), "-_8");
    // 32 bytes are 256 bits, which take 43 characters of six bits; padding would make it 44.
    EXPECT_EQ(encode(std::string(32, 'x')).size(), 43U);
}
