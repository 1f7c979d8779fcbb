#pragma once

#include "foundation/audio/Noise.h"
#include "match/board/GameModeManager.h"

namespace Tamsel {
class Book;
class Page;
}  // namespace Tamsel

class AnimatedRankDisplay;
class DefeatDisplay;
class FinalScoreDisplay;
class PrizeDisplayManager;
class RankDisplay;
class VictoryTextDisplay;

/// The base of the screens that end a game: the book on its node has a victory page, a loss page, and an empty default
/// page for the time of play. Each screen serves the games of one tag.
class GameOverDisplay : public Engine::Component,
                        public GameMode::ResultsScreen,
                        public GameModeManager::GameModeListener {
public:
    /// Hears that a result has been shown to its end.
    struct DeclarationCompleteListener {
        virtual ~DeclarationCompleteListener() = default;
        virtual void OnDeclarationComplete(bool win) = 0;
    };

    static void Describe(Engine::TypeBuilder<GameOverDisplay>& type);

    void AddDeclarationCompleteListener(Engine::Ref<DeclarationCompleteListener> listener) { listeners.Add(listener); }
    void RemoveDeclarationCompleteListener(Engine::Ref<DeclarationCompleteListener> listener) {
        listeners.Remove(listener);
    }
    void TriggerDeclarationCompleteListeners(bool win) const;

    /// Drops what is left of the result's sequence as well.
    Tamsel::Callback Dismiss() override;
    void Rematch();

protected:
    void WhenLoaded() override;
    void OnGameModeStart(GameMode& mode) override;

    /// Begins a sequence, whose steps are tied to `Sequence()` so that they end when the screen is dismissed.
    void BeginSequence(const GameResults& results);
    const Engine::Tracked& Sequence() const { return *sequence; }
    /// A result is on screen and at rest, so a button may act. One that leaves the screen ends this at once.
    bool IsAwaitingChoice() const;
    static void ResumeMusic();

    Engine::Ref<Tamsel::Page> victory;
    Engine::Ref<Tamsel::Page> loss;
    Brumo::Noise victoryNoise;
    Brumo::Noise lossNoise;
    Engine::Ref<Tamsel::Book> book;
    Engine::Ref<GameMode> gameMode;
    Engine::Ref<PrizeDisplayManager> prizeDisplayManager;
    Engine::Ref<AnimatedRankDisplay> victoryRankDisplay;
    Engine::Ref<RankDisplay> lossRankDisplay;
    Engine::Ref<VictoryTextDisplay> victoryTextDisplay;
    Engine::Ref<DefeatDisplay> defeatDisplay;
    /// Optional: the score lines of the victory and the loss page.
    Engine::Ref<FinalScoreDisplay> finalScoreDisplay;
    Engine::Ref<FinalScoreDisplay> lossScoreDisplay;
    GameResults gameResults;

private:
    void WhenStarted() override;
    void OnGameModeEnd(GameMode& /*mode*/, const GameResults& /*results*/) override {}

    Engine::Listeners<DeclarationCompleteListener> listeners;
    std::optional<Engine::Tracked> sequence;
};
