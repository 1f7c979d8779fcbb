#pragma once

#include "foundation/core/Automation.h"
#include "game/campaign/CharacterProfile.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Look.h"

namespace Engine {
class Sprite;
}

/// A boss: a hand-made challenger with a name, a portrait, a line to say and a rig that dresses itself.
class MainCharacterProfile : public CharacterProfile {
public:
    static void Describe(Engine::TypeBuilder<MainCharacterProfile>& type);

    Look& CurrentLook() override { return emptyLook; }
    std::vector<Engine::Ref<Ball>> GetBalls() const override { return loadout.NonNullBalls(); }
    AvatarView GetAvatarView() const override { return avatar; }
    std::string ChallengerName() const override { return challengerName; }

    Core::Automation automation;
    std::string challengerName;
    Engine::Ref<Engine::Sprite> image;
    AvatarView avatar;
    std::string challengeResponse;

private:
    Look emptyLook;
};
