#pragma once

#include "foundation/core/Manager.h"
#include "match/board/GameModeManager.h"

/// Runs the first levels back to back: a newcomer starts inside a duel, and each result leads on to the next.
class OnboardSequenceManager : public Manager<OnboardSequenceManager>, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<OnboardSequenceManager>& type);

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}

    void HidePlayerAvatarTemporarily();

    int immediateLoadLevelsUpTo = 3;
    int consecutiveLevelsUpTo = 3;
};
