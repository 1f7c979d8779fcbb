#pragma once

#include "engine/reflection/Forward.h"

/// The flags that a game is launched with.
enum class GameTag {
    None = 0,
    TimedTurns = 1,
    RoundBased = 2,
    Multiplayer = 4,
    Challenge = 8,
    Ranked = 16,
    LimitedRematches = 32,
    ConsumePowerup = 64,
    Buffs = 128,
};

void Describe(Engine::EnumBuilder<GameTag>& type);

constexpr GameTag operator|(GameTag a, GameTag b) {
    return static_cast<GameTag>(static_cast<int>(a) | static_cast<int>(b));
}

/// Whether `tags` holds every flag of `wanted`. All sets have `None`.
constexpr bool Has(GameTag tags, GameTag wanted) {
    return (tags | wanted) == tags;
}

/// A component that serves only games with its tag.
struct GameTagProvider {
    virtual ~GameTagProvider() = default;
    virtual GameTag Tag() const = 0;
};
