/*
 * Takes a rating from the star bar, animates between a comment view and a plain submit view, and
 * on submit either asks for a store review or just closes. The rating bar's callback drives the
 * display, while two flags remember whether a rating was given and which view is showing. Enabling
 * resets the view and those flags. Closing a displayed popup lets the store review manager go on
 * with the level progression.
 */
#include "online/device/ReviewAppPopupDisplay.h"

#include <utility>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/InputField.h"
#include "game/campaign/ChallengeManager.h"
#include "online/analytics/AnalyticsV2.h"
#include "online/device/RatingBar.h"
#include "online/device/StoreReviewManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(ReviewAppPopupDisplay);

void ReviewAppPopupDisplay::Describe(Engine::TypeBuilder<ReviewAppPopupDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("showCommentClip", &ReviewAppPopupDisplay::showCommentClip)
        .Field("showSubmitClip", &ReviewAppPopupDisplay::showSubmitClip)
        .Field("submitToCommentClip", &ReviewAppPopupDisplay::submitToCommentClip)
        .Field("minAcceptableRating", &ReviewAppPopupDisplay::minAcceptableRating)
        .Field("minRatingRequiringComments", &ReviewAppPopupDisplay::minRatingRequiringComments)
        .Field("ratingBar", &ReviewAppPopupDisplay::ratingBar)
        .Field("feedbackInputField", &ReviewAppPopupDisplay::feedbackInputField)
        .Field("reviewCommentAnimatable", &ReviewAppPopupDisplay::reviewCommentAnimatable)
        .Field("rating", &ReviewAppPopupDisplay::rating, Engine::Transient{})
        .Field("displayingReviewComment", &ReviewAppPopupDisplay::displayingReviewComment, Engine::Transient{})
        .Field("ratingGiven", &ReviewAppPopupDisplay::ratingGiven, Engine::Transient{})
        .Method("OnTapSubmit", &ReviewAppPopupDisplay::OnTapSubmit)
        .Method("OnTapClose", &ReviewAppPopupDisplay::OnTapClose)
        .Method("OnRatingGiven", &ReviewAppPopupDisplay::OnRatingGiven);
}

void ReviewAppPopupDisplay::WhenCreated() {
    // A reference set in content wins. The search takes in inactive nodes, since parts of the
    // popup may be hidden at this point.
    if (!ratingBar) {
        ratingBar = GetNode().FindBelow<RatingBar>(Engine::Include::Inactive);
    }
    if (!feedbackInputField) {
        feedbackInputField = GetNode().FindBelow<Engine::InputField>(Engine::Include::Inactive);
    }
}

void ReviewAppPopupDisplay::WhenStarted() {
    if (ratingBar) {
        ratingBar->OnRatingGiven = Engine::TiedTo(*this, [this](int given) { OnRatingGiven(given); });
    }
}

void ReviewAppPopupDisplay::ResetDisplay() {
    if (reviewCommentAnimatable) {
        // Both opening clips are put back to their start, because either may have played the last
        // time.
        reviewCommentAnimatable->SetFirstFrame(showCommentClip);
        reviewCommentAnimatable->SetFirstFrame(showSubmitClip);
    }
    if (feedbackInputField) {
        feedbackInputField->SetText("");
    }
    displayingReviewComment = false;
    ratingGiven = false;
}

void ReviewAppPopupDisplay::OnRatingGiven(int given) {
    rating = given;
    UpdateDisplay();
}

// Picks the clip from the new rating and the view left by the one before. With the limit at 5, a
// first 3 plays showCommentClip, a change to 5 plays submitToCommentClip in reverse, and a change
// to 4 plays it forward again. Going on to 2 plays nothing, as the comment view already shows.
void ReviewAppPopupDisplay::UpdateDisplay() {
    if (reviewCommentAnimatable) {
        if (rating < minRatingRequiringComments) {
            if (!ratingGiven) {
                reviewCommentAnimatable->PlayForward(showCommentClip);
            } else if (!displayingReviewComment) {
                reviewCommentAnimatable->PlayForward(submitToCommentClip);
            }
        } else if (!ratingGiven) {
            reviewCommentAnimatable->PlayForward(showSubmitClip);
        } else if (displayingReviewComment) {
            reviewCommentAnimatable->PlayReverse(submitToCommentClip);
        }
    }
    // The view flag changes only after the clip is chosen, since the choice needs the old view. It
    // is kept up even without an animatable.
    if (rating < minRatingRequiringComments) {
        displayingReviewComment = true;
    } else if (ratingGiven && displayingReviewComment) {
        displayingReviewComment = false;
    }
    // Set last: until here it means that a rating was given before this one.
    ratingGiven = true;
}

void ReviewAppPopupDisplay::OnTapSubmit() {
    // Zero means that no star was tapped yet, so there is nothing to submit.
    if (rating > 0) {
        SubmitReview();
    } else {
        Close();
    }
}

void ReviewAppPopupDisplay::SubmitReview() {
    // This limit is separate from the one for comments. With the defaults, 3 shows the comment
    // view and only closes, 4 shows it too but goes on to the store review, and 5 goes there from
    // the submit view.
    if (rating < minAcceptableRating) {
        // The comment is read, and goes nowhere: there is no place to send it.
        if (feedbackInputField) {
            [[maybe_unused]] const std::string& comment = feedbackInputField->GetText();
        }
    } else if (const auto manager = StoreReviewManager::Instance()) {
        manager->RequestReview(Engine::TiedTo(*this, [this] { OnReviewRequestFinished(); }));
    }
    Close();
}

void ReviewAppPopupDisplay::OnReviewRequestFinished() {
    // Reached only through the store review's callback, so a rating below the acceptable one does
    // not mark the game as rated here.
    ChallengeManager::Player().gameReview.IsRated = true;
    AnalyticsV2::RegisterGameRated(rating, false);
}

void ReviewAppPopupDisplay::OnClose() {
    // Reads and clears the flag in one step, so that a repeated close cannot start the level
    // progression twice for one display.
    if (!std::exchange(isOpen, false)) {
        return;
    }
    if (const auto manager = StoreReviewManager::Instance()) {
        manager->StartLevelProgression();
    }
}
