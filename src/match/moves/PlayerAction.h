#pragma once

#include "engine/scene/Component.h"
#include "rules/MoveIndex.h"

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
