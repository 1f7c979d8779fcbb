/*
 * Makes the human's controller known to reflection; its fields come from Controller.
 */
#include "game/engine/board/PlayerController.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(PlayerController);

void PlayerController::Describe(Engine::TypeBuilder<PlayerController>& type) {
    type.Base<Controller>();
}
