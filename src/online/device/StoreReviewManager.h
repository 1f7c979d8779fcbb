#pragma once

#include <functional>
#include <vector>

#include "foundation/core/Manager.h"
#include "match/board/GameModeManager.h"

class ChallengeGameOverDisplay;
class ReviewAppPopupDisplay;
namespace Tamsel {
class Page;
}

/// Asks for a rating after a won campaign game at set levels: the next way home from the game-over screen opens the
/// review popup instead. There is no store on the desktop, so a good rating counts as rated at once.
class StoreReviewManager : public Manager<StoreReviewManager>, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<StoreReviewManager>& type);

    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& results) override;

    void RequestPlayerReview();
    void StartLevelProgression();
    void StopLevelProgression(std::function<void()> action);
    void RequestReview(const std::function<void()>& requestFinishedCallback);
    /// The level at which the next prompt is due.
    int ReviewLevel() const;

    int startLevel = 0;
    int levelRepeatRate = 0;
    int maxReviewRequests = 0;
    Engine::Ref<ReviewAppPopupDisplay> reviewAppPopupDisplay;
    Engine::Ref<Tamsel::Page> menuPage;

    std::vector<std::function<void()>> RequestFinishedCallback;

private:
    void WhenCreated() override;
    void WhenStarted() override;

    Engine::Ref<ChallengeGameOverDisplay> challengeGameOverDisplay;
    /// The current challenger's level when the game began: a win moves it on before the end is heard here.
    int levelAtStart = 0;
};
