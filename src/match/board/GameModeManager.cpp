/*
 * Passes the events of a game to the listeners whose required tag the game has. Lists hold who
 * listens, by mode class or for all modes, while the tags are kept apart, per listener. At the end
 * of a game the mode has its results amended by the preparation listeners, triggers the end with
 * them, and calls EndCurrentGameMode to close the game.
 */
#include "match/board/GameModeManager.h"

#include "engine/reflection/Reflect.h"

using Engine::Ref;
using Engine::Tracked;

ULVARO_REGISTER(GameModeManager);

void GameModeManager::Describe(Engine::TypeBuilder<GameModeManager>& type) {
    type.Field("maxRematchLimit", &GameModeManager::maxRematchLimit)
        .Field("gameModeSet", &GameModeManager::gameModeSet);
}

void GameModeManager::Initialize() {
    SetInstance(this);
    gameModeSet->Initialize();
}

void GameModeManager::Register(Engine::Listeners<GameModeListener>& list, Ref<GameModeListener> listener,
                               std::optional<GameTag> gameTag) {
    list.Add(listener);
    GameModeListenerTags.Record(listener.As<Tracked>(), gameTag);
}

void GameModeManager::RemoveGameModeListener(Ref<GameModeListener> listener) {
    for (auto& [modeClass, listeners] : GameModeListeners) {
        listeners.Remove(listener);
    }
    AllGameModeListeners.Remove(listener);
    GameModeListenerTags.Forget(listener.As<Tracked>());
}

void GameModeManager::AddGameResultPreparationListener(Ref<GameResultPreparationListener> listener,
                                                       std::optional<GameTag> gameTag) {
    GameResultPreparationListeners.Add(listener);
    GameResultPreparationListenerTags.Record(listener.As<Tracked>(), gameTag);
}

void GameModeManager::RemoveGameResultPreparationListener(Ref<GameResultPreparationListener> listener) {
    GameResultPreparationListeners.Remove(listener);
    GameResultPreparationListenerTags.Forget(listener.As<Tracked>());
}

void GameModeManager::Tell(std::type_index modeClass, const GameMode& gameMode,
                           const std::function<void(GameModeListener&)>& event) {
    // Both lists are copied before the first event, so a listener may add or remove others, or
    // itself, without upsetting the loop. One added meanwhile waits for the next event.
    for (const auto& listeners : {GameModeListeners[modeClass].Copy(), AllGameModeListeners.Copy()}) {
        for (const Ref<GameModeListener>& listener : listeners) {
            if (listener && GameModeListenerTags.Admits(listener.As<Tracked>(), gameMode.gameTags)) {
                event(*listener);
            }
        }
    }
}

GameResults GameModeManager::TriggerGameResultPreparationListeners(GameResults gameResults, GameTag gameTags) {
    GameResultPreparationListeners.Trigger([&](GameResultPreparationListener& listener) {
        if (GameResultPreparationListenerTags.Admits(Ref(listener).As<Tracked>(), gameTags)) {
            // Each listener gets what the one before returned, so their changes add up.
            gameResults = listener.OnGameResultPreparation(std::move(gameResults));
        }
    });
    return gameResults;
}

void GameModeManager::EndCurrentGameMode(GameResults gameResults) {
    gameHistory.clear();
    gameHistory.push_back(std::move(gameResults));
    // Must precede the exchange, which empties `currentGameMode`. The results keep their own copy
    // of the id.
    currentGameMode->GameId.clear();
    previousGameMode = std::exchange(currentGameMode, nullptr);
}

void GameModeManager::RequiredTags::Record(Ref<Tracked> listener, std::optional<GameTag> tag) {
    // Without a tag nothing is recorded, and a tag given earlier still holds. A new tag replaces
    // the old one.
    if (tag) {
        Forget(listener);
        tags.emplace_back(listener, *tag);
    }
}

void GameModeManager::RequiredTags::Forget(Ref<Tracked> listener) {
    // Also clears out entries whose listener no longer exists.
    std::erase_if(tags, [&](const auto& entry) { return !entry.first || entry.first == listener; });
}

bool GameModeManager::RequiredTags::Admits(Ref<Tracked> listener, GameTag gameTags) const {
    // A listener without an entry passes. One that requires A hears a game tagged A and B, but not
    // one tagged B alone.
    return std::ranges::all_of(
        tags, [&](const auto& entry) { return entry.first != listener || Has(gameTags, entry.second); });
}
