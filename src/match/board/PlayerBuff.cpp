/*
 * Binds a buff to a side; the player and the board are set before `InitializeBuff`, so that a
 * subclass can use both in its setup.
 */
#include "match/board/PlayerBuff.h"

#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/Player.h"

ULVARO_REGISTER(PlayerBuff);

void PlayerBuff::Describe(Engine::TypeBuilder<PlayerBuff>& type) {
    type.Field("icon", &PlayerBuff::icon)
        .Field("buffDescription", &PlayerBuff::buffDescription, Redadaz::TranslateField{});
}

void PlayerBuff::ActivateBuffForPlayer(Player& player) {
    buffedPlayer = player;
    board = player.board;
    InitializeBuff();
}
