#pragma once

#include <map>
#include <typeindex>

#include "engine/base/Listeners.h"
#include "foundation/core/Manager.h"
#include "match/board/GameModeSet.h"
#include "match/modes/GameResults.h"

/// Launches game modes, and announces the start and end of every game. Prizes, tickets, tutorials, the HUD and the
/// computer opponent all hang on these announcements.
///
/// A listener hears one class of mode or all of them, the former first. One that gave a tag hears only games that have
/// it, in every list that it is in.
class GameModeManager : public Manager<GameModeManager> {
public:
    struct GameModeListener {
        virtual ~GameModeListener() = default;
        virtual void OnGameModeStart(GameMode& gameMode) = 0;
        virtual void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) = 0;
    };

    /// May amend the results before anybody else sees them.
    struct GameResultPreparationListener {
        virtual ~GameResultPreparationListener() = default;
        virtual GameResults OnGameResultPreparation(GameResults gameResults) = 0;
    };

    static void Describe(Engine::TypeBuilder<GameModeManager>& type);

    void Initialize() override;

    void AddGameModeListener(Engine::Ref<GameModeListener> listener, std::optional<GameTag> gameTag = {}) {
        Register(AllGameModeListeners, listener, gameTag);
    }
    template <class T>
    void AddGameModeListener(Engine::Ref<GameModeListener> listener, std::optional<GameTag> gameTag = {}) {
        Register(GameModeListeners[typeid(T)], listener, gameTag);
    }
    /// From every list.
    void RemoveGameModeListener(Engine::Ref<GameModeListener> listener);
    template <class T>
    void RemoveGameModeListener(Engine::Ref<GameModeListener> listener) {
        GameModeListeners[typeid(T)].Remove(listener);
        GameModeListenerTags.Forget(listener.As<Engine::Tracked>());
    }
    void AddGameResultPreparationListener(Engine::Ref<GameResultPreparationListener> listener,
                                          std::optional<GameTag> gameTag = {});
    void RemoveGameResultPreparationListener(Engine::Ref<GameResultPreparationListener> listener);

    template <class T>
    void TriggerGameModeStartListeners(GameMode& gameMode) {
        Tell(typeid(T), gameMode, [&](GameModeListener& listener) { listener.OnGameModeStart(gameMode); });
    }
    template <class T>
    void TriggerGameModeEndListeners(GameMode& gameMode, const GameResults& gameResults) {
        Tell(typeid(T), gameMode, [&](GameModeListener& listener) { listener.OnGameModeEnd(gameMode, gameResults); });
    }
    GameResults TriggerGameResultPreparationListeners(GameResults gameResults, GameTag gameTags);

    template <class T>
    void LaunchGameMode(GameTag gameTags) {
        gameModeSet->LaunchGameMode<T>(gameTags);
    }
    const std::vector<Engine::Ref<GameMode>>& GetGameModes() const { return gameModeSet->gameModes; }
    template <class T>
    Engine::Ref<T> GetGameMode() const {
        for (const Engine::Ref<GameMode>& mode : GetGameModes()) {
            if (const Engine::Ref<T> found = mode.As<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    /// From the launch until the end of the game has been dealt with.
    bool IsInGame() const { return static_cast<bool>(currentGameMode); }
    void EndCurrentGameMode(GameResults gameResults);

    int maxRematchLimit = 0;
    Engine::Ref<GameModeSet> gameModeSet;
    Engine::Ref<GameMode> currentGameMode;
    Engine::Ref<GameMode> previousGameMode;
    /// The results of the last finished game. Nothing reads further back, so older ones go, and their prizes with them.
    std::vector<GameResults> gameHistory;

private:
    /// The tag that each of some listeners requires.
    class RequiredTags {
    public:
        void Record(Engine::Ref<Engine::Tracked> listener, std::optional<GameTag> tag);
        void Forget(Engine::Ref<Engine::Tracked> listener);
        bool Admits(Engine::Ref<Engine::Tracked> listener, GameTag gameTags) const;

    private:
        std::vector<std::pair<Engine::Ref<Engine::Tracked>, GameTag>> tags;
    };

    void Register(Engine::Listeners<GameModeListener>& list, Engine::Ref<GameModeListener> listener,
                  std::optional<GameTag> gameTag);
    void Tell(std::type_index modeClass, const GameMode& gameMode, const std::function<void(GameModeListener&)>& event);

    std::map<std::type_index, Engine::Listeners<GameModeListener>> GameModeListeners;
    Engine::Listeners<GameModeListener> AllGameModeListeners;
    RequiredTags GameModeListenerTags;
    Engine::Listeners<GameResultPreparationListener> GameResultPreparationListeners;
    RequiredTags GameResultPreparationListenerTags;
};
