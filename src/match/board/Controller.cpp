/*
 * Registers the component and exposes `profile` to reflection; `player` is not exposed.
 */
#include "match/board/Controller.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Profile.h"

ULVARO_REGISTER(Controller);

void Controller::Describe(Engine::TypeBuilder<Controller>& type) {
    type.Field("profile", &Controller::profile);
}
