/*
 * Holds the translation tables against the phrases found in the content, and checks how the
 * running game changes language. `AuthoredPhrases` gathers the phrases in lower case; the table
 * tests then demand an exact match with them, and the same marks in each translation. The
 * remaining tests switch languages by script and look at the labels' text and fonts.
 */
#include <regex>
#include <set>

#include "drive/Words.h"
#include "engine/base/Letters.h"
#include "engine/graphics/RichText.h"
#include "foundation/core/SceneHelpers.h"
#include "foundation/localization/Language.h"
#include "foundation/localization/LanguageManager.h"
#include "foundation/localization/Translator.h"
#include "support/GameTest.h"
#include "ui/shell/SettingsDisplay.h"

namespace {

using Engine::Content;
using Redadaz::Language;

constexpr std::array kTables{"languages/spanish", "languages/russian"};

/// The placeholders and colour tags, in any order.
std::multiset<std::string> MarksIn(const std::string& phrase) {
    // Matches marks such as "_{@0}_", "<color=#FF0000>" and "</color>". A multiset of them ignores
    // order, which a translation may change, but not how often each occurs.
    static const std::regex mark(R"(_\{@\d*\}_|</?color[^>]*>)");
    return {std::sregex_token_iterator(phrase.begin(), phrase.end(), mark), {}};
}

/// The phrases of the main scene, the templates and the assets as they are written, before any code has changed them.
class AuthoredPhrases {
public:
    AuthoredPhrases() {
        Content().LoadEverything();
        // Inactive components are searched too, so that phrases of popups that start closed are
        // not missed.
        const auto scene = Content().BuildScene("scenes/game");
        for (const auto& component : scene.root->FindAllBelow<Engine::Component>(Engine::Include::Inactive)) {
            Collect(*component);
        }
        for (const auto& component : Content().TemplateComponents<Engine::Component>()) {
            Collect(*component);
        }
        for (const auto& asset : Content().Assets<Engine::Asset>()) {
            Collect(*asset);
        }
    }

    /// In lower case, as a language looks them up.
    std::set<std::string> phrases;

private:
    void Collect(Engine::Object& object) {
        const auto add = [this](const std::string& text) {
            // Text without a Latin word, such as a bare number, needs no translation and is not
            // collected.
            if (Drive::HasLatinWord(text)) {
                phrases.insert(Engine::ToLower(text));
            }
        };
        const auto* label = dynamic_cast<Engine::Label*>(&object);
        // A label is left out if it or a node above it is marked as excluded from translation.
        if (label != nullptr && !Core::GetComponentInParents<Redadaz::ExcludeFromTranslation>(*label)) {
            add(label->GetText());
        }
        // Besides labels, any object may hold translatable text in its own fields; `Edit` serves
        // here just to hand each text to `add`.
        const auto fields = Redadaz::Translator::LanguageManager()->GetTranslatableFieldsInSerializable(object);
        for (const Redadaz::FieldHolder& holder : fields.AllValues()) {
            holder.Edit(add);
        }
    }
};

using Languages = GameTest;

TEST_F(Languages, EveryTableHoldsJustThePhrasesOfTheContent) {
    // As a newcomer, so that the onboardings' own words are among the content's.
    RestartAsNewcomer();
    const std::set<std::string> authored = AuthoredPhrases().phrases;

    for (const std::string table : kTables) {
        // Starts from the full set for each table and strikes out what the table has. `erase`
        // returns 0 for a phrase that is unknown or was struck out before, which catches strays
        // and repeats alike; what remains at the end is lacking.
        std::set<std::string> missing = authored;
        for (const std::string& phrase : Content().Load<Language>(table).GetTranslatedPhrases()) {
            EXPECT_EQ(missing.erase(Engine::ToLower(phrase)), 1U) << table << " repeats or has no use for: " << phrase;
        }
        for (const std::string& phrase : missing) {
            ADD_FAILURE() << table << " lacks: " << phrase;
        }
    }
}

TEST_F(Languages, TranslationsKeepTheirPlaceholdersAndTags) {
    for (const std::string table : kTables) {
        const Language& language = Content().Load<Language>(table);
        for (const std::string& phrase : language.GetTranslatedPhrases()) {
            EXPECT_EQ(MarksIn(language.Translate(phrase)), MarksIn(phrase)) << table << ": " << phrase;
        }
    }
}

TEST_F(Languages, RussianSwapsTheFontOfLaterCopiesButNotOfExcludedLabels) {
    Play("language russian");
    // The copy is made after the language was chosen, so it was not there to be translated at the
    // switch.
    Engine::Node& copy = *Engine::Instantiate(Content().Load<Engine::Node>("templates/text_body"));
    Engine::RichText& label = *copy.Find<Engine::RichText>();
    label.SetText("Your turn");
    At<SettingsDisplay>("SettingsPopup").Display();
    Play("wait 1");

    EXPECT_EQ(label.GetText(), "Ваш ход");
    EXPECT_EQ(label.GetFont()->Name(), "comfortaa");
    // The label that names Spanish in the list of languages keeps its font, while the copy has
    // changed to another.
    EXPECT_EQ(At<Engine::RichText>("Languages/Spanish/Label").GetFont()->Name(), "quicksand");

    // Going back to English must restore both the text and the font.
    Play("language english");
    EXPECT_EQ(label.GetText(), "Your turn");
    EXPECT_EQ(label.GetFont()->Name(), "quicksand");
}

// Starts the game as on a device set to Spanish, with no language chosen by the player.
class SpanishDevice : public GameTest {
protected:
    SpanishDevice() : GameTest({.language = "Spanish"}) {}

    static const std::string& Title() {
        return At<Engine::RichText>("SettingsPopup/Popup/Panel/Ribbon/Label").GetText();
    }
};

TEST_F(SpanishDevice, SetsTheLanguageUntilThePlayerChoosesAnother) {
    EXPECT_EQ(Title(), "Ajustes");

    At<SettingsDisplay>("SettingsPopup").Display();
    // The device still says Spanish after the restart, so a Russian title shows that the player's
    // choice was saved and goes first.
    Play("wait 1\ntap \"Русский\"\nrestart");
    EXPECT_EQ(Title(), "Настройки");
}

}  // namespace
