#pragma once

#include "foundation/audio/Noise.h"
#include "foundation/core/Approacher.h"
#include "match/board/PointRankBoardManager.h"

namespace Tamsel {
class Effect;
}
class PointRankLevelDisplay;

/// Shows the rank points of the running game on a series of bars. Each gain is written as "+N" and flies to the bar as
/// a burst of particles, from where it was earned.
class PointRankDisplay : public Engine::Component,
                         public Recyclable,
                         public GameModeManager::GameModeListener,
                         public PointRankBoardManager::PointRankAddedListener,
                         public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<PointRankDisplay>& type);

    /// Shows a gain that the board has counted already. Without a source there is no burst.
    void AddPoints(float amount, Engine::Ref<Engine::Rect> source);

    void OnRecycle() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}
    void OnPointRankAdded(float rankPoints, Engine::Ref<Engine::Rect> source) override {
        AddPoints(rankPoints, source);
    }

private:
    void WhenStarted() override;
    void EachFixedStep() override { approacher.Update(); }

    float Points() const { return pointRankBoardManager->RankAmount(); }
    PointRankLevelDisplay& CurrentPointRankLevel() const;

    void DisplayPointEffect(float amount, const Engine::Rect& source);
    void DisplaySliders() const;
    void DisplayThresholds();
    void DisplayPointRankLevelCompleted();

    /// Lowest first.
    std::vector<Engine::Ref<PointRankLevelDisplay>> pointRankLevels;
    /// Particles a second for each point gained.
    float pointEffectMultiplier = 10;
    /// Its node carries a `TrailTarget`.
    Engine::Ref<Tamsel::Effect> pointEffect;
    Brumo::Noise pointSpawnSmall;
    Brumo::Noise pointSpawnMedium;
    Brumo::Noise pointSpawnLarge;
    Core::SmoothApproacher approacher;

    /// Gains add up for as long as their text shows.
    float showingAddition = 0;
    Engine::Ref<PointRankBoardManager> pointRankBoardManager;
};
