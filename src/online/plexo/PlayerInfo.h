#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "online/plexo/SelfSerializer.h"

/// The base of a player's record in a room. Its number in the room and its id are the package's to set, and never
/// travel.
class PlayerInfo : public SelfSerializer {
public:
    static void Describe(Engine::TypeBuilder<PlayerInfo>& type);

    int Index = 0;
    std::string Id;
};

class NullPlayerInfo final : public PlayerInfo {
public:
    static void Describe(Engine::TypeBuilder<NullPlayerInfo>& type);

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
};

/// The base of a room's searchable fields: the first ten fields of a kind of room info become the room's lobby
/// columns, in field order.
class RoomInfo : public SelfSerializer {
public:
    static void Describe(Engine::TypeBuilder<RoomInfo>& type);
};

class NullRoomInfo final : public RoomInfo {
public:
    static void Describe(Engine::TypeBuilder<NullRoomInfo>& type);

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
};

/// A named live value of a game, which its tracker (the game that tracks it) publishes and stops.
class GameInfo : public SelfSerializer {
public:
    class Tracker {
    public:
        virtual ~Tracker() = default;
        virtual void Update(GameInfo& gameInfo) = 0;
        virtual void Stop(GameInfo& gameInfo) = 0;
    };

    static void Describe(Engine::TypeBuilder<GameInfo>& type);

    void Update() {
        if (Tracker* held = tracker.Get())
            held->Update(*this);
    }
    void Stop() {
        if (Tracker* held = tracker.Get())
            held->Stop(*this);
    }

    std::string Name;
    Engine::Ref<Tracker> tracker;
};
