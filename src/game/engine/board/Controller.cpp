/*
 * Makes the controller known to reflection, with its profile as a settable field.
 */
#include "game/engine/board/Controller.h"

#include "engine/reflection/Reflect.h"
#include "profile/player/Profile.h"

ULVARO_REGISTER(Controller);

void Controller::Describe(Engine::TypeBuilder<Controller>& type) {
    type.Field("profile", &Controller::profile);
}
