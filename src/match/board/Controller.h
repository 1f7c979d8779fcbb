#pragma once

#include "engine/scene/Component.h"

class Player;
class Profile;

/// Plays one side, from that side's node: the local human, the computer, a remote player or a bot.
class Controller : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Controller>& type);

    virtual float GetFinalScore() const { return 0; }
    /// Whether a pit that this controller selects is ignored while the turns are halted.
    virtual bool ShouldNotActOnHalt() const { return true; }
    virtual bool IsLocalHuman() const { return false; }
    virtual bool IsRemote() const { return false; }

    Engine::Ref<Profile> profile;
    Engine::Ref<Player> player;
};
