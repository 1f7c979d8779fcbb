#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "online/multiplayer/MatchmakingManager.h"
#include "online/multiplayer/RemoteDuel.h"
#include "ui/shell/PopupDisplay.h"
#include "ui/widgets/LockerDisplay.h"

namespace Engine {
class Clip;
class Image;
class Label;
class Sprite;
}  // namespace Engine
namespace Tamsel {
class Animatable;
class AnimatedDisplayer;
class Page;
}  // namespace Tamsel
namespace Lum {
class AvatarControl;
}  // namespace Lum
class DuelPlayer;
class DuelPlayerPowerupsDisplay;
class DuelRankDisplay;
class Look;
class LoadoutDisplay;
class TransientCounterDisplay;

/// A player's card on the versus screen: the name, shown as typed, the duel rank, the avatar as the player dressed it
/// and the powerups the player brings.
class DuelPlayerDisplay : public Engine::Component {
public:
    /// The longest name a card shows, in letters.
    static constexpr std::size_t kNameLimit = 20;

    static void Describe(Engine::TypeBuilder<DuelPlayerDisplay>& type);

    void SetPlayer(const DuelPlayer& duelPlayer);
    /// Cut to the limit at a letter's boundary.
    static std::string ClipName(const std::string& name);
    /// Clipped, and with every "<" drawn as a look-alike, so that a phrase in rich text shows the name as typed and
    /// never reads markup from it.
    static std::string PlainName(const std::string& name);

private:
    void WhenEnabled() override;
    void DressAvatar();

    Engine::Ref<Engine::Label> usernameText;
    /// Optional: the portrait's rig, dressed whenever the card comes into view.
    Engine::Ref<Lum::AvatarControl> avatarRig;
    /// Found among the children on first use.
    Engine::Ref<DuelRankDisplay> rankDisplay;
    Engine::Ref<DuelPlayerPowerupsDisplay> powerupsDisplay;
    /// The look of the player last set.
    std::shared_ptr<Look> look;
};

/// The online menu: it starts a search, shows it running, cancels it, reports a failed one, and shows the versus
/// screen once an opponent is found, before the duel starts.
class OnlineMenuDisplay : public Engine::Component, public RemoteDuelControl::GameConnectListener {
public:
    static void Describe(Engine::TypeBuilder<OnlineMenuDisplay>& type);

    void OnTapMatch();
    void OnTapMatch2() { LookForMatch(); }
    void OnTapRetry() { LookForMatch(); }
    void OnTapCancel();
    void OnTapFriends() {}
    void LookForMatch();

    void OnGameConnected(const std::shared_ptr<MatchDuelPlayer>& opponent) override;
    void OnGameConnectFailed() override;

private:
    void WhenStarted() override;

    Engine::Ref<Tamsel::Page> onlineMenu;
    Engine::Ref<Tamsel::Page> lookingForMatch;
    Engine::Ref<Tamsel::Page> matchFound;
    Engine::Ref<Tamsel::Page> matchNotFound;
    Engine::Ref<DuelPlayerDisplay> playerDisplay;
    Engine::Ref<DuelPlayerDisplay> opponentDisplay;
    Engine::Ref<Engine::Clip> matchFoundAnimation;
};

/// Asks whether to start a search; the popup that shows is the one whose levels hold the player's.
class OnlineChallengeDisplay : public PopupDisplay {
public:
    /// From `atLeast` up to but not including `below`; no top when `below` is 0.
    struct LevelCondition {
        static void Describe(Engine::TypeBuilder<LevelCondition>& type);
        bool Holds(int level) const { return level >= atLeast && (below == 0 || level < below); }

        int atLeast = 0;
        int below = 0;
    };

    static void Describe(Engine::TypeBuilder<OnlineChallengeDisplay>& type);

    void OnTapPlay();
    void OnTapClose() { Close(); }

    LevelCondition levelCondition;

private:
    void OnDisplay() override;

    /// Optional: what the player takes into the duel.
    Engine::Ref<LoadoutDisplay> playerLoadoutDisplay;
};

/// The search's loader: two silhouettes that come and go by turns, never the last two pictures again, and a counter
/// of the time searched.
class OnlineLoaderDisplay : public Engine::Component, public MatchmakingManager::FindingMatchUpdatedListener {
public:
    static void Describe(Engine::TypeBuilder<OnlineLoaderDisplay>& type);

    void OnFindingMatchUpdated(bool isFindingMatch) override;

private:
    void WhenStarted() override;
    void WhenEnabled() override;
    void Step(bool left);

    bool showSilhouettes = true;
    std::vector<Engine::Ref<Engine::Sprite>> silhouettes;
    Engine::Ref<Engine::Clip> clip;
    Engine::Ref<Engine::Image> leftSilhouette;
    Engine::Ref<Tamsel::Animatable> leftSilhouetteAnimatable;
    Engine::Ref<Engine::Image> rightSilhouette;
    Engine::Ref<Tamsel::Animatable> rightSilhouetteAnimatable;
    Engine::Ref<TransientCounterDisplay> counterDisplay;
    /// The last two pictures shown, newest first.
    std::array<Engine::Ref<Engine::Sprite>, 2> lSilhouettes;
};

/// Shows its displayers and runs its counter while a search runs.
class PaginationMatchmakingDisplay : public Engine::Component, public MatchmakingManager::FindingMatchUpdatedListener {
public:
    static void Describe(Engine::TypeBuilder<PaginationMatchmakingDisplay>& type);

    void OnFindingMatchUpdated(bool isFindingMatch) override;

private:
    void WhenCreated() override;
    void WhenStarted() override;

    std::vector<Engine::Ref<Tamsel::AnimatedDisplayer>> animatedDisplayers;
    Engine::Ref<TransientCounterDisplay> counterDisplay;
};

/// Locked while a search runs.
class MatchFindingLockerDisplay : public LockerDisplay, public MatchmakingManager::FindingMatchUpdatedListener {
public:
    static void Describe(Engine::TypeBuilder<MatchFindingLockerDisplay>& type);

    void OnFindingMatchUpdated(bool /*isFindingMatch*/) override { UpdateDisplay(); }

private:
    void WhenStarted() override;
    bool OnShouldLock() override;
};
