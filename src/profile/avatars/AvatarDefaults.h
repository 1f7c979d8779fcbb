#pragma once

#include "engine/base/Ref.h"

class Backdrop;
class Profile;

/// What the stage needs to know of the game's characters. A component of the scene, the character manager, answers.
class AvatarDefaults {
public:
    /// Throws when the scene has none.
    static AvatarDefaults& Find();

    virtual ~AvatarDefaults() = default;
    virtual Profile& LocalProfile() const = 0;
    virtual Engine::Ref<Backdrop> DefaultBackdrop() const = 0;
};
