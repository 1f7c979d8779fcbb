#pragma once

#include "engine/animation/Clip.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class InputField;
}
namespace Tamsel {
class Animatable;
}
class RatingBar;

/// Asks for one to five stars. A good rating goes to the store's review; a poor one asks for a comment.
class ReviewAppPopupDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<ReviewAppPopupDisplay>& type);

    void OnRatingGiven(int given);
    void OnTapSubmit();
    void SubmitReview();
    void OnReviewRequestFinished();
    void OnTapClose() { Close(); }
    void ClosePopup() { Close(); }
    void SubmitFeedbackText() { Close(); }

    Engine::Ref<Engine::Clip> showCommentClip;
    Engine::Ref<Engine::Clip> showSubmitClip;
    Engine::Ref<Engine::Clip> submitToCommentClip;
    int minAcceptableRating = 4;
    int minRatingRequiringComments = 5;

    /// Found among its children; content names them.
    Engine::Ref<RatingBar> ratingBar;
    Engine::Ref<Engine::InputField> feedbackInputField;
    Engine::Ref<Tamsel::Animatable> reviewCommentAnimatable;

    int rating = 0;
    bool displayingReviewComment = false;
    bool ratingGiven = false;

protected:
    void OnDisplay() override { isOpen = true; }
    void OnClose() override;

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void WhenEnabled() override { ResetDisplay(); }
    void ResetDisplay();
    void UpdateDisplay();

    /// A close of a popup that is not open, as when every popup is shut at once, leads nowhere.
    bool isOpen = false;
};
