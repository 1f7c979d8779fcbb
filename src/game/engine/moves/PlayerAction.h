#pragma once

#include <string>

#include "engine/scene/Component.h"

class Player;
class Slot;

/// Something that a side does on its turn: a move or a powerup.
class PlayerAction : public Engine::Component {};

/// One action of one side on one pit.
struct PlayerActionIndex {
    bool operator==(const PlayerActionIndex&) const = default;

    Engine::Ref<PlayerAction> playerAction;
    Engine::Ref<Player> player;
    Engine::Ref<Slot> slot;
};

/// What a controller other than the local human's has chosen to act on.
struct MoveChoice {
    virtual ~MoveChoice() = default;
    virtual std::string Description() const = 0;
};
