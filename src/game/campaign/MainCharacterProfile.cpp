/*
 * Describes the data of a main character to the reflection system, on top of what each challenger
 * has.
 */
#include "game/campaign/MainCharacterProfile.h"

#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"

ULVARO_REGISTER(MainCharacterProfile);

void MainCharacterProfile::Describe(Engine::TypeBuilder<MainCharacterProfile>& type) {
    // The base brings in level, skill, prizes and loadout; without it only the fields below would
    // be described.
    type.Base<CharacterProfile>()
        .Field("automation", &MainCharacterProfile::automation)
        .Field("challengerName", &MainCharacterProfile::challengerName, Redadaz::TranslateField{})
        .Field("image", &MainCharacterProfile::image)
        .Field("avatar", &MainCharacterProfile::avatar)
        .Field("challengeResponse", &MainCharacterProfile::challengeResponse, Redadaz::TranslateField{});
}
