#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "online/multiplayer/MatchmakingManager.h"
#include "online/multiplayer/RemoteDuel.h"

class ProfileGenerator;

/// Stands in for an opponent that does not come: when a search runs past its wait, the search is given up and a duel
/// starts against a generated bot that poses as an online player. Afterwards it answers for the bot where a person
/// would, as in a rematch.
class MultiplayerBotManager : public Engine::Component,
                              public MatchmakingManager::FindingMatchUpdatedListener,
                              public RemoteDuelControl::GameConnectListener,
                              public RemoteDuelControl::RemoteDuelInitializedListener,
                              public RemoteGame<MatchDuelPlayer>::SyncFailedListener {
public:
    static constexpr std::string_view BotIdPrefix = "BOT_ID";
    /// How long the bot takes to accept a rematch.
    static constexpr float kRematchDelay = 2;

    static void Describe(Engine::TypeBuilder<MultiplayerBotManager>& type);

    static bool IsBot(const DuelPlayer& duelPlayer);

    void OnFindingMatchUpdated(bool isFindingMatch) override;
    void OnGameConnected(const std::shared_ptr<MatchDuelPlayer>& opponent) override;
    void OnGameConnectFailed() override {}
    void OnSyncFailed(const std::string& syncId) override;
    void OnRemoteDuelInitialized() override {}
    void OnRemoteDuelTerminated() override { AbortRematch(); }

    void StopMatchmakeWaiting();
    void MatchWithBot();
    /// A rematch that the bot has accepted and that has not started yet.
    bool IsRematchPending() const { return !rematchId.empty(); }

    Engine::Ref<ProfileGenerator> profileGenerator;
    float matchmakingTimeout = 15;

private:
    void WhenStarted() override;
    void WhenDestroyed() override;
    void MatchmakingWaitTimeout();
    void AbortRematch();

    std::string timeoutId;
    std::string rematchId;
};
