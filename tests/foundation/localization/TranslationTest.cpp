/*
 * Switches a small scene between two languages and checks that labels and marked fields show the
 * right text and font, and get their original text back at a reset. The fixture defines both
 * tables and a scene whose Top node holds the LanguageManager, and Texts joins five texts so that
 * one comparison covers them all. The last test is about Combiner, which fills placeholders in a
 * string and needs no scene.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/base/Device.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/Language.h"
#include "foundation/localization/LanguageManager.h"
#include "foundation/localization/TranslateField.h"
#include "support/EngineTest.h"

namespace {

using namespace Redadaz;

struct Signpost : Engine::Component {
    struct Line {
        static void Describe(Engine::TypeBuilder<Line>& type) {
            // Only marked carries TranslateField. The scene gives plain the same text, which shows
            // that an unmarked field is left alone.
            type.Field("marked", &Line::marked, TranslateField{}).Field("plain", &Line::plain);
        }

        std::string marked;
        std::string plain;
    };

    static void Describe(Engine::TypeBuilder<Signpost>& type) { type.Field("lines", &Signpost::lines); }

    std::vector<Line> lines;
};

ULVARO_REGISTER(Signpost);

class Translating : public EngineTest {
protected:
    Translating() {
        // PLAY is in capitals while the scene says Play, so a match must ignore case. Pelaa is
        // both a translation and a phrase: if shown text were translated again, it would turn into
        // Twice.
        Engine::Content().Define("one", R"(
type: Language
languageCode: fi
translations: [[PLAY, Pelaa], [Stop, Seis], [Pelaa, Twice]]
richTextFontConversions: [[fonts/quicksand, fonts/comfortaa]]
)");
        // Has no entry for Stop and no font conversion, so both must fall back to the originals
        // after a change from "one".
        Engine::Content().Define("two", "{type: Language, translations: [[Play, Spela]]}");
        Spawn(R"(
name: Top
LanguageManager: {autoTranslateLanguages: [one]}
Signpost: {lines: [[Play, Play], [Stop, Stop]]}
children:
  - {name: Fixed, active: false, RichText: {text: Stop}}
  - {name: Live, RichText: {text: Play}, LanguageChanger: {}}
  - {name: Typed, ExcludeFromTranslation: {}, Text: {text: Play}}
)");
        RunFrames();
    }

    static LanguageManager& Languages() { return At<LanguageManager>("Top"); }
    static void Use(const std::string& name) { Languages().SetLanguage(Engine::Content().Load<Language>(name)); }
    static Engine::Label& Label(std::string_view name) { return At<Engine::Label>(name); }

    // In order: an inactive label, a live one, one excluded from translation, then the marked and
    // the plain field.
    static std::string Texts() {
        const auto& line = At<Signpost>("Top").lines.at(0);
        return Label("Fixed").GetText() + " " + Label("Live").GetText() + " " + Label("Typed").GetText() + " " +
               line.marked + " " + line.plain;
    }
};

TEST_F(Translating, GoingThroughLanguagesLeavesNoStaleTextOrFont) {
    Engine::Shared<Engine::Device>().language = "Finnish";
    Languages().TranslateToDeviceLanguage();
    // A second pass over a scene already translated must start from the originals, or Pelaa would
    // become Twice.
    Languages().ApplyLanguage();
    EXPECT_EQ(Texts(), "Seis Pelaa Play Pelaa Play");
    EXPECT_EQ(Label("Live").GetFont()->Name(), "comfortaa");
    Use("two");
    EXPECT_EQ(Texts(), "Stop Spela Play Spela Play");
    EXPECT_EQ(Label("Live").GetFont()->Name(), "quicksand");
    Languages().ResetLanguage();
    EXPECT_EQ(Texts(), "Stop Play Play Play Play");
}

TEST_F(Translating, WhatCodeWritesBecomesTheOriginal) {
    Use("one");
    Label("Live").SetText("Stop");
    Label("Fixed").SetText("12 coins");
    At<Signpost>("Top").lines = {{"Other", "Play"}};
    // Translated without a frame in between. Stop is kept as the label's new original, so it is
    // what comes back once the language is null.
    EXPECT_EQ(Label("Live").GetText(), "Seis");
    Languages().SetLanguage(nullptr);
    EXPECT_EQ(Texts(), "12 coins Stop Play Other Play");
}

TEST_F(Translating, ATableThatTranslatesAPhraseTwiceOrIsNotUtf8IsRefused) {
    // PLAY and play count as one phrase, and entries are numbered from 1, hence 1 and 3. In the
    // second table, the byte C3 opens a two-byte UTF-8 sequence that the letter s cannot continue.
    const std::pair<std::string, std::string> cases[] = {
        {"[[PLAY, Pelaa], [Stop, Seis], [play, Toinen]]", "'play' is translated twice, in entries 1 and 3"},
        {"[[Stop, \"Sei\xC3s\"]]", "bad.yaml:2: translations: the text is not valid UTF-8"},
    };
    for (const auto& [table, message] : cases) {
        const auto load = [&table = table] {
            Engine::Content().Define("bad", "type: Language\ntranslations: " + table);
            Engine::Content().LoadObject("bad");
        };
        EXPECT_THAT(load, testing::ThrowsMessage<Engine::ContentError>(testing::HasSubstr(message)));
    }
}

TEST_F(Translating, LabelsThatCameAndWentLeaveNoRecordsBehind) {
    Use("one");
    constexpr int kLabels = 1000;
    for (int i = 0; i < kLabels; ++i) {
        Engine::Node& passing = Spawn("{name: Passing, RichText: {text: Stop}}");
        Languages().TranslateRichText(*passing.Find<Engine::RichText>());
        EXPECT_EQ(passing.Find<Engine::RichText>()->GetText(), "Seis");
        Engine::Destroy(passing);
        RunFrames();
    }
    // Clears what the loop logged, so that the count below covers the reset alone.
    TakeLog(Engine::Log::Level::Log);
    Languages().ResetLanguage();
    EXPECT_EQ(Texts(), "Stop Play Play Play Play");
    // Fewer than 1000 / 4 = 250 failures: records of destroyed labels may linger for a while but
    // must not pile up with the number of labels.
    EXPECT_LT(std::ranges::count_if(TakeLog(Engine::Log::Level::Log),
                                    [](const std::string& line) { return line.starts_with("Reset Failed"); }),
              kLabels / 4);
}

TEST(Combiner, FillsEveryPlaceholderOfItsOwnKind) {
    EXPECT_EQ(Combiner::Combine("_{@}_ and _{@}_ _{@1}_", "x"), "x and x _{@1}_");
    // Numbers count from 1, so @1 is a and @2 is 5. A number with no value, be it 0, 3 or one too
    // large for an integer, gives a dash. The unnumbered placeholder and the unclosed one stay as
    // written.
    EXPECT_EQ(Combiner::Combine("_{@2}_ _{@1}_ _{@0}_ _{@3}_ _{@99999999999999999999999}_ _{@}_ _{@1", "a", 5),
              "5 a - - - _{@}_ _{@1");
}

}  // namespace
