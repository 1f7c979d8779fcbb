/*
 * Registers the players map for reflection on top of GameInfo's own description.
 */
#include "online/plexo/database/PlayersGameInfo.h"

#include "engine/reflection/Reflect.h"

void PlayersGameInfo::Describe(Engine::TypeBuilder<PlayersGameInfo>& type) {
    type.Base<GameInfo>().Field("players", &PlayersGameInfo::players);
}
