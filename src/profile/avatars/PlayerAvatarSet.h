#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"
#include "ui/framework/Page.h"

namespace Engine {
class StateMachine;
}
class PlayerAvatar;
class Profile;

/// The stage on which avatars appear. It decides whom each slot shows, and its state machine moves the slots.
class PlayerAvatarSet : public Engine::Component,
                        public Zekko::Testable,
                        public Tamsel::Page::PageBeginListener,
                        public Tamsel::Page::PageEndListener {
public:
    static void Describe(Engine::TypeBuilder<PlayerAvatarSet>& type);

    PlayerAvatar& PlayerSlot() const { return *playerAvatar; }
    PlayerAvatar& OpponentSlot() const { return *opponentAvatar; }
    PlayerAvatar& PlayerHolder() const { return *playerHolder; }
    Engine::Ref<PlayerAvatar> ShowingMainPlayerAvatar() const;
    /// Empty while two are shown.
    Engine::Ref<PlayerAvatar> ShowingOnePlayerAvatar() const;

    void TransitionToOpponent(Profile& profile);
    void TransitionToOpponentVersus(Profile& profile);
    /// Shows the player's side, whoever is in it; `AvatarManager` first puts the player there.
    void TransitionToPlayer();
    void TransitionToPlayerVictor();
    void TransitionToOpponentVictor();
    void SwitchAvatars(PlayerAvatar& avatar1, PlayerAvatar& avatar2);

    void OnPageBeginStart(Tamsel::Page& page) override;
    void OnPageBeginFinish(Tamsel::Page& page) override;
    void OnPageEndStart(Tamsel::Page& page) override;
    void OnPageEndFinish(Tamsel::Page& /*page*/) override {}

private:
    void WhenCreated() override { showingPlayerAvatars = {playerAvatar}; }
    void WhenStarted() override;

    bool ShowsOnly(const Profile& opponent) const;
    bool ShowsAnotherOpponentThan(const Profile& opponent) const;
    Engine::StateMachine& Animator() const;

    Engine::Ref<PlayerAvatar> playerAvatar;
    Engine::Ref<PlayerAvatar> opponentAvatar;
    Engine::Ref<PlayerAvatar> playerHolder;
    std::vector<Engine::Ref<Tamsel::Page>> hidingPages;
    std::vector<Engine::Ref<Tamsel::Page>> showingPages;
    /// The main one first.
    std::vector<Engine::Ref<PlayerAvatar>> showingPlayerAvatars;
};
