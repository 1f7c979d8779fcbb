/*
 * Uses the same `Dress` as the stage's slots, reading the local player's look at each enabling, so
 * changes made while it was hidden show when it comes back.
 */
#include "profile/avatars/PlayerPortrait.h"

#include "engine/reflection/Reflect.h"
#include "profile/avatars/Costume.h"
#include "profile/lum/AvatarControl.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(PlayerPortrait);

void PlayerPortrait::Describe(Engine::TypeBuilder<PlayerPortrait>& type) {
    type.Field("rig", &PlayerPortrait::rig);
}

void PlayerPortrait::WhenEnabled() {
    // The other parts are placed on the body.
    const std::vector<std::string> firstSpaces{"Body"};
    Dress(*rig, CharacterManager::Player().CurrentLook(), firstSpaces);
}
