#pragma once

#include "game/engine/board/Controller.h"

/// The local human's controller. It leaves the choice of pits to the taps.
class PlayerController : public Controller {
public:
    static void Describe(Engine::TypeBuilder<PlayerController>& type);

    bool IsLocalHuman() const override { return true; }
};
