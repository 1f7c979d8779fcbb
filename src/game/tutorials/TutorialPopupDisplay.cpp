/*
 * Keeps a page index into the manager's list of learned tutorials and redraws the popup from it.
 * Opening the popup and both arrow buttons go through TurnTo, which fetches the list anew, limits
 * the index and then fills in the page. The try button passes the same index back to the manager,
 * so both must see the list in the same order.
 */
#include "game/tutorials/TutorialPopupDisplay.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "game/tutorials/Tutorial.h"
#include "game/tutorials/TutorialManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

namespace {

constexpr float kGlowFadeSeconds = 1;

}  // namespace

ULVARO_REGISTER(TutorialPopupDisplay);
ULVARO_REGISTER(TutorialButtonDisplay);

void TutorialPopupDisplay::Describe(Engine::TypeBuilder<TutorialPopupDisplay>& type) {
    using Self = TutorialPopupDisplay;
    type.Base<PopupDisplay>()
        .Field("tutorialManager", &Self::tutorialManager)
        .Field("browser", &Self::browser)
        .Field("emptyNotice", &Self::emptyNotice)
        .Field("glow", &Self::glow)
        .Field("tutorialPreview", &Self::tutorialPreview)
        .Field("tutorialTitle", &Self::tutorialTitle)
        .Field("nullPreview", &Self::nullPreview)
        .Field("previousButton", &Self::previousButton)
        .Field("nextButton", &Self::nextButton)
        .Method("OnTapPrevious", &Self::OnTapPrevious)
        .Method("OnTapNext", &Self::OnTapNext)
        .Method("OnTapTry", &Self::OnTapTry);
}

void TutorialPopupDisplay::OnTapTry() {
    // An index that the manager refuses throws here, before the popup closes.
    tutorialManager->TryTutorial(tutorialsIndex);
    Close();
}

void TutorialPopupDisplay::TurnTo(int index) {
    const auto tutorials = tutorialManager->Tutorials();
    browser->SetActive(!tutorials.empty());
    emptyNotice->SetActive(tutorials.empty());
    // An empty list leaves the index alone; its last index would be -1, which is no valid upper
    // bound for the clamp. With three tutorials, a request for 3 becomes 2 and hides the next
    // button.
    if (!tutorials.empty()) {
        const int last = static_cast<int>(tutorials.size()) - 1;
        tutorialsIndex = std::clamp(index, 0, last);
        previousButton->SetActive(tutorialsIndex > 0);
        nextButton->SetActive(tutorialsIndex < last);
        ShowTutorial(*tutorials[static_cast<std::size_t>(tutorialsIndex)]);
    }
}

// Reads tutorialsIndex for the number, so TurnTo must set it first: index 2 shows "#3".
void TutorialPopupDisplay::ShowTutorial(const Tutorial& tutorial) const {
    const auto picture = tutorial.PreviewImage();
    tutorialPreview->sprite = picture;
    tutorialPreview->GetNode().SetActive(static_cast<bool>(picture));
    nullPreview->GetNode().SetActive(!picture);
    nullPreview->SetText(Engine::Format("#{}", tutorialsIndex + 1));
    tutorialTitle->SetText(tutorial.Title());
    glow->FadeColor(tutorial.Color(), kGlowFadeSeconds);
}

void TutorialButtonDisplay::Describe(Engine::TypeBuilder<TutorialButtonDisplay>& type) {
    type.Base<Engine::Component>();
}

void TutorialButtonDisplay::WhenEnabled() {
    // The search includes inactive nodes because an earlier call may have hidden the button. The
    // condition is read when this component is enabled, so a rule learned meanwhile shows at the
    // next enabling.
    const auto button = GetNode().FindBelow<Engine::Button>(Engine::Include::Inactive);
    button->GetNode().SetActive(CharacterManager::Player().learnedGameRules > 0);
}
