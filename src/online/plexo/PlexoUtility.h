#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/storage/JsonValue.h"
#include "online/plexo/RemoteGame.h"

/// Game ids, and the start of a game that has no session, such as one against the computer.
struct PlexoUtility {
    /// "Game" and 30 random letters and digits. Main thread only.
    static std::string GenerateGameId();
    static void SetId(PlayerInfo& playerInfo, std::string id) { playerInfo.Id = std::move(id); }
    /// The game's players, with a random one of them singular.
    template <class T>
    static void SetPlayers(RemoteGame<T>& remoteGame, std::vector<std::shared_ptr<T>> players) {
        const int count = static_cast<int>(players.size());
        remoteGame.SetPlayers(std::move(players));
        if (count > 0)
            remoteGame.SetSingular(Engine::Random::Integer(0, count));
    }
    template <class T>
    static void StartRemoteGame(RemoteGame<T>& remoteGame) {
        remoteGame.StartOnGameInitialized();
    }
    /// Tells the game of a completed sync as if its session had.
    template <class T>
    static void CallSync(RemoteGame<T>& remoteGame, const std::string& syncId) {
        remoteGame.OnSynced(syncId);
    }
};

struct PlexoExtensions {
    /// Adds the pair to the dictionary and gives the dictionary back, for building one in a chain; throws for a key it
    /// has already.
    static Engine::JsonValue& And(Engine::JsonValue& dict, const std::string& key, Engine::JsonValue value) {
        if (dict.Find(key))
            throw std::invalid_argument("The dictionary has " + key + " already");
        dict.Set(key, std::move(value));
        return dict;
    }
};
