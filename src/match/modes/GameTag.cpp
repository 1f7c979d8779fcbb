/*
 * Registers the names of the game flags for reflection as a set, so that one value can hold
 * several: 5 is TimedTurns with Multiplayer.
 */
#include "match/modes/GameTag.h"

#include "engine/reflection/Reflect.h"

void Describe(Engine::EnumBuilder<GameTag>& type) {
    using enum GameTag;
    type.Flags()
        .Value("None", None)
        .Value("TimedTurns", TimedTurns)
        .Value("RoundBased", RoundBased)
        .Value("Multiplayer", Multiplayer)
        .Value("Challenge", Challenge)
        .Value("Ranked", Ranked)
        .Value("LimitedRematches", LimitedRematches)
        .Value("ConsumePowerup", ConsumePowerup)
        .Value("Buffs", Buffs);
}
