/*
 * Gives reflection the base of each record type and declares no fields of its own, so members such
 * as Index, Id and Name stay out of the description.
 */
#include "online/plexo/PlayerInfo.h"

#include "engine/reflection/Reflect.h"

void PlayerInfo::Describe(Engine::TypeBuilder<PlayerInfo>& type) {
    type.Base<SelfSerializer>();
}

void NullPlayerInfo::Describe(Engine::TypeBuilder<NullPlayerInfo>& type) {
    type.Base<PlayerInfo>();
}

void RoomInfo::Describe(Engine::TypeBuilder<RoomInfo>& type) {
    type.Base<SelfSerializer>();
}

void NullRoomInfo::Describe(Engine::TypeBuilder<NullRoomInfo>& type) {
    type.Base<RoomInfo>();
}

void GameInfo::Describe(Engine::TypeBuilder<GameInfo>& type) {
    type.Base<SelfSerializer>();
}
