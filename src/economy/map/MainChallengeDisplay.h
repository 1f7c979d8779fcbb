#pragma once

#include "economy/map/ChallengeDisplay.h"
#include "foundation/audio/Noise.h"

namespace Engine {
class Clip;
class Image;
}  // namespace Engine

namespace Tamsel {
class Animatable;
}

/// The popup of a hand-made challenger. It has two faces, the challenger and the challenge, and opens on the first
/// only when the player has never met them.
class MainChallengeDisplay : public ChallengeDisplay {
public:
    static void Describe(Engine::TypeBuilder<MainChallengeDisplay>& type);

    bool CanShow(const CharacterProfile& challenger) const override;
    bool ShouldShowIntroduction() const;
    void Introduce();

    /// Both are ignored while the faces are changing.
    void OnTapShowChallenger();
    void OnTapShowChallenge();

private:
    void OnDisplay() override;
    void OnUpdateChallenge() override;

    void SwitchFaces(bool toChallenger);

    Engine::Ref<Engine::Image> characterImage;
    Engine::Ref<Engine::RichText> challengeName;
    Engine::Ref<Engine::RichText> challengeResponse;
    /// On a node that stays active, so that its plays complete though the popup closes.
    Engine::Ref<Tamsel::Animatable> challengerSwitch;
    /// From the challenger to the challenge.
    Engine::Ref<Engine::Clip> switchClip;
    Engine::Ref<Engine::Clip> introductionClip;
    Brumo::Noise introductionSound;

    bool transitioning = false;
    bool showingChallenger = false;
};
