#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/JsonValue.h"
#include "online/plexo/PlayerInfo.h"

/// A game's info that carries each player's own info, by user id.
class PlayersGameInfo : public GameInfo {
public:
    static void Describe(Engine::TypeBuilder<PlayersGameInfo>& type);

    /// One T for each player, read from its info (a value that is no dictionary reads as none), with its id.
    template <class T>
    std::vector<T> GetPlayerInfos() const {
        std::vector<T> infos;
        infos.reserve(players.size());
        for (const auto& [key, info] : players) {
            Engine::Log::Info("Found player info of " + key);
            T player = SelfSerializer::CreateFrom<T>(info.IsObject() ? &info : nullptr);
            player.Id = key;
            infos.push_back(std::move(player));
        }
        return infos;
    }

    std::map<std::string, Engine::JsonValue> players;

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
};
