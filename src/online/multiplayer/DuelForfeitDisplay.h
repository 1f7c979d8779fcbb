#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "match/board/GameModeManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "online/plexo/RemoteGame.h"

namespace Engine {
class Label;
}
namespace Tamsel {
class PopupBook;
}
class ReconnectingDisplay;
class RemoteDuel;

/// Tells the player, for a moment, that the opponent of an online duel gave up or went away, or that this device lost
/// its link to the server.
class DuelForfeitDisplay : public Engine::Component, public RemoteForfeitSubControl::Announcer {
public:
    /// How long an announcement stays up.
    static constexpr float kShowTime = 3;

    static void Describe(Engine::TypeBuilder<DuelForfeitDisplay>& type);

    void AnnounceForfeit() override;
    void AnnounceDisconnect() override;
    void AnnounceLinkLost() override;
    /// Nothing calls it.
    void AnnounceInActivityForfeit();

    /// Each phrase with the opponent's name holds the placeholder of `Combiner::Combine`.
    std::string forfeit;
    std::string inactivityForfeit;
    std::string disconnect;
    std::string linkLost;
    Engine::Ref<Engine::Label> forfeitText;

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void Announce(const std::string& text);

    Engine::Ref<Tamsel::PopupBook> popupBook;
    Engine::RoutineHandle hiding;
};

/// Shows while a barrier of the online duel waits longer than its warning time for the other device.
class WaitingForOpponentDisplay : public Engine::Component,
                                  public GameModeManager::GameModeListener,
                                  public RemoteGame<MatchDuelPlayer>::SyncListener,
                                  public RemoteGame<MatchDuelPlayer>::ActionPerformedListener {
public:
    static void Describe(Engine::TypeBuilder<WaitingForOpponentDisplay>& type);

    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnSync(const std::string& syncId) override;
    void OnSyncLate(const std::string& syncId) override;
    void OnSyncExpired(const std::string& syncId) override;
    void OnActionPerformed(const std::shared_ptr<ActionInfo>& action,
                           const RemoteGame<MatchDuelPlayer>::Player& provider) override;

    bool IsShowing() const;
    const std::vector<std::string>& SyncsDue() const { return syncsDue; }

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void WhenDestroyed() override;
    void StopListening();

    /// The reconnecting popup, found on creation.
    Engine::Ref<ReconnectingDisplay> reconnectingDisplay;
    Engine::Ref<Tamsel::PopupBook> popupBook;
    std::vector<std::string> syncsDue;
    /// The duel whose syncs and actions this hears.
    std::weak_ptr<RemoteDuel> listened;
    Engine::RoutineHandle reshowing;
};
