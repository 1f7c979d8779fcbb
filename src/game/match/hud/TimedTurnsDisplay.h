#pragma once

#include "engine/math/Color.h"
#include "foundation/audio/Noise.h"
#include "match/board/TimedTurnsBoardManager.h"

namespace Engine {
class Image;
class Material;
class RichText;
}  // namespace Engine

class IgnoredTurnsDisplay;

/// The turn timer of timed games, on a popup book. On the human's turn it changes colour in steps as time runs short.
class TimedTurnsDisplay : public Engine::Component,
                          public GameModeManager::GameModeListener,
                          public TimedTurnsBoardManager::TimedTurnListener,
                          public Recyclable {
public:
    /// Begins when less than `threshold` of the turn's time is left.
    struct ThresholdColor {
        static void Describe(Engine::TypeBuilder<ThresholdColor>& type);

        float threshold = 1;
        Engine::Color color;
        Engine::Ref<Engine::Clip> clip;
    };

    static void Describe(Engine::TypeBuilder<TimedTurnsDisplay>& type);

    void OnRecycle() override;

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnTimedTurnStart(Player& player) override;
    void OnTimedTurnUpdate(float timeRemaining) override;
    void OnTimedTurnComplete(Player& player) override;
    void CheckThresholds(float ratio);
    void SetColor(Engine::Color color);

    float crossFadeDuration = 1;
    Engine::Color multiplier;
    Engine::Color opponentColor;
    std::vector<ThresholdColor> thresholds;
    Engine::Ref<Engine::Material> opponentMaterial;
    Engine::Ref<Engine::Material> playerMaterial;
    Engine::Ref<Tamsel::Animatable> animatable;
    std::vector<Engine::Ref<Engine::Image>> counterFills;
    Engine::Ref<Engine::RichText> counterText;
    std::vector<Engine::Ref<Engine::Image>> coloredImages;
    std::vector<Engine::Ref<Engine::Image>> multipliedImages;
    Engine::Ref<IgnoredTurnsDisplay> playerIgnoredTurnsDisplay;
    float totalTime = 1;
    bool useThresholds = true;
    std::size_t thresholdIndex = 0;
    /// Once a second in the last stretch of the human's turn.
    Brumo::Noise tickNoise;
    int secondsShown = 0;
    bool firstChange = false;
    Engine::Ref<TimedTurnsBoardManager> timedTurns;
};
