/*
 * Times the rating prompt by the player's level. The level is noted when a game starts and
 * compared at its end with the level at which a prompt is due; on a match, a callback is hung on
 * the game-over display instead of opening the popup at once. When that callback runs, it shows
 * the popup and raises the profile's request count, which in turn moves the due level on.
 */
#include "online/device/StoreReviewManager.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "game/campaign/ChallengeManager.h"
#include "game/match/results/ChallengeGameOverDisplay.h"
#include "online/device/ReviewAppPopupDisplay.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(StoreReviewManager);

void StoreReviewManager::Describe(Engine::TypeBuilder<StoreReviewManager>& type) {
    type.Base<ManagerBase>()
        .Field("startLevel", &StoreReviewManager::startLevel)
        .Field("levelRepeatRate", &StoreReviewManager::levelRepeatRate)
        .Field("maxReviewRequests", &StoreReviewManager::maxReviewRequests)
        .Field("reviewAppPopupDisplay", &StoreReviewManager::reviewAppPopupDisplay)
        .Field("menuPage", &StoreReviewManager::menuPage)
        .Method("RequestPlayerReview", &StoreReviewManager::RequestPlayerReview);
}

void StoreReviewManager::WhenCreated() {
    // Inactive objects are searched too, so a game-over screen that is still hidden is found.
    // Later uses check for null.
    challengeGameOverDisplay = Engine::FindInScene<ChallengeGameOverDisplay>(Engine::Include::Inactive);
}

void StoreReviewManager::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener(this);
}

// With startLevel 5 and levelRepeatRate 10, a count of 0 gives level 6, and a count of 2 gives 5 +
// 2 * 10 + 1 = 26.
int StoreReviewManager::ReviewLevel() const {
    return startLevel + ChallengeManager::Player().gameReview.PlayerReviewRequested * levelRepeatRate + 1;
}

void StoreReviewManager::OnGameModeStart(GameMode& /*gameMode*/) {
    levelAtStart = ChallengeManager::Instance()->CurrentChallengerLevel();
}

void StoreReviewManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& results) {
    const GameReview& review = ChallengeManager::Player().gameReview;
    if (review.IsRated) {
        return;
    }
    const int currentLevel = levelAtStart;
    Engine::Log::Info(Engine::Format("Rev level {} {}", ReviewLevel(), currentLevel));
    const bool won = results.IsWinner(Engine::Ref<Profile>(&ChallengeManager::Player()));
    // The levels must be equal: with 6 due, a win in a game begun at 7 sets no callback.
    if (won && ReviewLevel() == currentLevel && review.PlayerReviewRequested <= maxReviewRequests &&
        challengeGameOverDisplay) {
        challengeGameOverDisplay->onGoToHome = Engine::TiedTo(*this, [this] { RequestPlayerReview(); });
    }
}

void StoreReviewManager::RequestPlayerReview() {
    if (reviewAppPopupDisplay) {
        reviewAppPopupDisplay->Display();
    }
    // The count rises even when no popup is set, so the due level moves on by levelRepeatRate
    // either way.
    ChallengeManager::Player().gameReview.PlayerReviewRequested += 1;
}

void StoreReviewManager::StartLevelProgression() {
    if (challengeGameOverDisplay) {
        // Cleared before going home, so that the way home does not run into the held callback
        // again.
        challengeGameOverDisplay->onGoToHome = nullptr;
        challengeGameOverDisplay->GoToHome();
    }
}

void StoreReviewManager::StopLevelProgression(std::function<void()> action) {
    if (challengeGameOverDisplay) {
        challengeGameOverDisplay->onGoToHome = std::move(action);
    }
}

void StoreReviewManager::RequestReview(const std::function<void()>& requestFinishedCallback) {
    RequestFinishedCallback.push_back(requestFinishedCallback);
    // No store's review flow runs here: the review counts as finished at once.
    if (requestFinishedCallback) {
        requestFinishedCallback();
    }
}
