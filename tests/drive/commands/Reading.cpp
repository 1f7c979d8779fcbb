// Reading the screen in another language.

#include "drive/Targets.h"
#include "drive/Words.h"
#include "engine/base/Format.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Scene.h"
#include "foundation/core/SceneHelpers.h"
#include "foundation/localization/Language.h"
#include "foundation/localization/LocalizationManager.h"

namespace Drive {
namespace {

using namespace Engine;

/// In UI units. A label may be written smaller, but may not shrink below this.
constexpr float kSmallestText = 28;

// The argument is the last part of the content's name: "spanish" loads "languages/spanish".
void ChooseLanguage(const Invocation& call) {
    LocalizationManager::Instance()->SetLanguage(
        Content().Load<Redadaz::Language>("languages/" + call.arguments[0].text));
}

/// Only in Russian can English be told by its letters.
bool IsLeftInEnglish(const Label& label) {
    // Reports a fault only if all of this holds: a language is set, its code is "ru", no parent
    // excludes the label from translation, and the text has a Latin word. In other languages it
    // finds nothing.
    const auto language = FindInScene<Redadaz::LanguageManager>()->GetLanguage();
    return language && language->languageCode == "ru" &&
           !Core::GetComponentInParents<Redadaz::ExcludeFromTranslation>(label) && HasLatinWord(label.GetText());
}

bool IsSqueezed(Label& label) {
    const float size = label.FittedSize();
    // Two conditions, because a label written small on purpose is no fault. The limit is 28 or
    // half the written size, whichever is larger: a label of 40 may shrink to 28, one of 100 to
    // 50. One of 24 is already under the limit, so any shrinking counts.
    return size < label.size && size < std::max(kSmallestText, label.size / 2);
}

void ExpectReadable(const Invocation& /*call*/) {
    // Faults are collected rather than thrown one by one, so a single run names every bad label on
    // the screen. A label can appear twice, once for each kind of fault.
    std::string faults;
    for (const Ref<Label>& label : FindAllInScene<Label>()) {
        // Labels that are not showing are skipped, since the player cannot read them.
        if (!IsShown(label->GetNode())) {
            continue;
        }
        if (IsLeftInEnglish(*label)) {
            faults += Format("\n  \"{}\" is not translated", label->GetText());
        }
        if (IsSqueezed(*label)) {
            faults += Format("\n  \"{}\" has shrunk to {:.0f}", label->GetText(), label->FittedSize());
        }
    }
    if (!faults.empty()) {
        throw std::runtime_error(faults);
    }
}

const CommandSet kReadingCommands{
    {"language NAME", "Choose english, spanish or russian", ChooseLanguage},
    {"expect-readable", "Fail if a visible text has shrunk too far or, in Russian, is still English", ExpectReadable},
};

}  // namespace
}  // namespace Drive
