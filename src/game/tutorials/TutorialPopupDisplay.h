#pragma once

#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Image;
class RichText;
}  // namespace Engine
class Tutorial;
class TutorialManager;

/// Pages through the learned tutorials and offers to replay one, or says that there are none.
class TutorialPopupDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<TutorialPopupDisplay>& type);

    void OnTapPrevious() { TurnTo(tutorialsIndex - 1); }
    void OnTapNext() { TurnTo(tutorialsIndex + 1); }
    void OnTapTry();

private:
    void OnDisplay() override { TurnTo(tutorialsIndex); }

    /// An index outside the list means its nearest end.
    void TurnTo(int index);
    void ShowTutorial(const Tutorial& tutorial) const;

    Engine::Ref<TutorialManager> tutorialManager;
    /// One or the other is shown. The first holds everything named below.
    Engine::Ref<Engine::Node> browser;
    Engine::Ref<Engine::Node> emptyNotice;
    Engine::Ref<Engine::Image> glow;
    Engine::Ref<Engine::Image> tutorialPreview;
    Engine::Ref<Engine::RichText> tutorialTitle;
    /// Numbers a tutorial that has no picture.
    Engine::Ref<Engine::RichText> nullPreview;
    Engine::Ref<Engine::Node> previousButton;
    Engine::Ref<Engine::Node> nextButton;
    int tutorialsIndex = 0;
};

/// Shows the button below it once the player has learned a rule.
class TutorialButtonDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TutorialButtonDisplay>& type);

private:
    void WhenEnabled() override;
};
