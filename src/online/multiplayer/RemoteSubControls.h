#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "match/board/BoardDesign.h"
#include "match/board/Player.h"
#include "match/board/PointRankBoardManager.h"
#include "match/board/PowerupStack.h"
#include "match/board/TimedTurnsBoardManager.h"
#include "match/board/TurnBoardManager.h"
#include "online/multiplayer/RemoteController.h"
#include "online/multiplayer/RemoteDuel.h"

class SlotPopulator;

using DuelSession = RemoteGame<MatchDuelPlayer>;

/// Both boards open with the same stones: the singular device fills its pits and sends the counts, and the other
/// device fills its own from them. The same happens at a tie's top-up.
class RemotePopulateControl final : public RemoteDuelSubControl,
                                    public DuelSession::SyncListener,
                                    public DuelSession::ActionPerformedListenerOf<SlotPopulateAction>,
                                    public TurnBoardManager::Halter {
public:
    static constexpr std::string_view populate = "Populate";
    static constexpr std::string_view populateComplete = "PopulateComplete";

    void OnInitializeRemoteDuel() override;
    void OnTerminateRemoteDuel() override;
    void OnGameStart() override;
    void OnGameEnd(const GameResults& gameResults) override;

    /// Takes the place of each populator's own fill.
    void InterceptPopulateSlots(const BoardDesign::SlotDesign& slotDesign);

    void OnSync(const std::string& syncId) override;
    void OnSyncLate(const std::string& syncId) override;
    void OnActionPerformed(const SlotPopulateAction& action, const DuelSession::Player& provider) override;

    /// The most stones that a fill of this board may put into one pit or store.
    int LargestCount() const;

    std::vector<Engine::Ref<SlotPopulator>> populateAwaiting;
    std::vector<Engine::Ref<SlotPopulator>> slotPopulators;
    std::array<BoardDesign::SlotDesign, 2> slotDesigns{};

private:
    void Fill(const std::vector<SlotPopulateAction::Row>& rows);
    /// Reports this side's fill complete once its stones have landed.
    void CompleteOnceLanded();

    /// The other device's counts are due: between this populate's "Populate" and its counts.
    bool awaitingDesign = false;
    Engine::Ref<TurnBoardManager> haltedTurns;
    /// Counts the games and their ends, so that a report due from an earlier fill is dropped.
    int fillNumber = 0;
};

/// Each device draws its own human's powerups and tells the other, whose copy of that side only shows them.
class RemotePowerupControl final : public RemoteDuelSubControl,
                                   public DuelSession::ActionPerformedListenerOf<RemoteDrawPowerupAction>,
                                   public PowerupStack::PowerupsChangedListener,
                                   public Player::PlayerStartListener,
                                   public TurnBoardManager::TurnListener {
public:
    void OnInitializeRemoteDuel() override;
    void OnTerminateRemoteDuel() override;
    void OnGameStart() override;
    void OnGameEnd(const GameResults& gameResults) override;

    void OnPowerupsChanged() override;
    void OnActionPerformed(const RemoteDrawPowerupAction& action, const DuelSession::Player& provider) override;
    void OnPlayerStart() override;
    void OnTurn(Player& player) override;

    Engine::Ref<PowerupStack> powerupStack;

private:
    /// Gives the other side's stack the last draw received, unless it holds it already.
    void ApplyReceivedDraw() const;

    Engine::Ref<Player> remotePlayer;
    /// The other device's last draw in this game: it may come before this device's turns start, which empty the stack.
    std::optional<PowerupStack::Powerups> receivedDraw;
    /// Received before the turns started here, and to be given again once they have.
    bool drawPending = false;
    bool turnsStarted = false;
};

/// Tells this device when the other player gives up or goes, and makes the local human the winner then.
class RemoteForfeitSubControl final : public RemoteDuelSubControl,
                                      public DuelSession::PlayerListener,
                                      public DuelSession::ActionPerformedListenerOf<RemoteForfeitAction> {
public:
    /// The duel's forfeit popup.
    struct Announcer {
        virtual ~Announcer() = default;
        virtual void AnnounceForfeit() = 0;
        virtual void AnnounceDisconnect() = 0;
        /// This device's own link to the server dropped.
        virtual void AnnounceLinkLost() = 0;
    };

    static constexpr float kWinDelay = 1;

    void AddAnnouncer(Engine::Ref<Announcer> announcer) { Announcers.Add(announcer); }
    void RemoveAnnouncer(Engine::Ref<Announcer> announcer) { Announcers.Remove(announcer); }

    void OnInitializeRemoteDuel() override;
    void OnTerminateRemoteDuel() override;
    void OnGameStart() override;
    void OnGameEnd(const GameResults& gameResults) override;

    void OnPlayerDisconnected(const DuelSession::Player& player) override;
    void OnActionPerformed(const RemoteForfeitAction& action, const DuelSession::Player& provider) override;
    /// The opponent is gone: announced at once, and in a game the local human wins a second later.
    void OpponentDisconnected();
    /// This device lost its link to the server: announced once a game, and in a game the opponent wins a second
    /// later, as the other device sees it.
    void LinkLost();

    Engine::Listeners<Announcer> Announcers;

private:
    enum class Ending { Win, NoContest };
    void WinLater();
    /// The link to the server is gone, which is neither side's doing: nobody wins, and the game counts for nobody.
    void NoContestLater();
    void EndLater(Ending ending);
    /// Counts the games, so that a win due to one game never ends the next.
    int gameNumber = 0;
    bool inGame = false;
    /// The game whose lost link was announced.
    int linkLostGame = -1;
};

/// A rematch needs both players to ask; the one who asks second accepts, and it starts on both once both asked.
class RemoteRematchRequestSubControl final : public RemoteDuelSubControl,
                                             public DuelSession::SyncListener,
                                             public DuelSession::ActionPerformedListenerOf<RemoteRematchRequestAction> {
public:
    struct RematchRequestListener {
        virtual ~RematchRequestListener() = default;
        /// The opponent asked.
        virtual void OnRematchRequest() = 0;
        /// This device accepted a standing request.
        virtual void OnRematchRequestGranted() = 0;
        virtual void OnRematchRequestDenied() = 0;
    };

    static constexpr std::string_view rematch = "Rematch";

    void AddRematchRequestListener(Engine::Ref<RematchRequestListener> listener) {
        RematchRequestListeners.Add(listener);
    }
    void RemoveRematchRequestListener(Engine::Ref<RematchRequestListener> listener) {
        RematchRequestListeners.Remove(listener);
    }

    void OnInitializeRemoteDuel() override;
    void OnTerminateRemoteDuel() override;
    void OnGameStart() override { awaitingRematch = false; }
    void OnGameEnd(const GameResults& gameResults) override;

    /// The local player asks for a rematch, or accepts the opponent's; nothing once the opponent has gone.
    void RequestRematch();
    /// Starts the next game on the same session, with the other player to move first; nothing once the opponent has
    /// gone, whatever the barrier said.
    void Rematch();
    bool IsAwaitingRematch() const { return awaitingRematch; }

    void OnSync(const std::string& syncId) override;
    void OnActionPerformed(const RemoteRematchRequestAction& action, const DuelSession::Player& provider) override;

    Engine::Listeners<RematchRequestListener> RematchRequestListeners;

private:
    bool awaitingRematch = false;
};

/// In timed duels the turn passes only once both devices' countdowns have run out, and never before the opponent's
/// received actions are played. The barrier carries the turn's number, so that arrivals of two turns never pair.
class RemoteTurnControl final : public RemoteDuelSubControl,
                                public DuelSession::SyncListener,
                                public TimedTurnsBoardManager::TimedTurnListener,
                                public TurnBoardManager::TurnListener,
                                public RemoteController::ActionQueueCompletedListener,
                                public TurnBoardManager::Halter {
public:
    static constexpr std::string_view timeUp = "TimeTurn";

    void OnGameStart() override;
    void OnGameEnd(const GameResults& gameResults) override;

    /// Passes the turn on at once.
    void ContinueTurns() const;
    /// The barrier of the turn that runs now.
    std::string TurnSyncId() const;

    void OnTimedTurnStart(Player& /*player*/) override {}
    void OnTimedTurnUpdate(float /*timeRemaining*/) override {}
    void OnTimedTurnComplete(Player& player) override;
    void OnTurn(Player& player) override;
    void OnSync(const std::string& syncId) override;
    void OnActionQueueCompleted() override;

    Engine::Ref<TimedTurnsBoardManager> timedTurnsBoardManager;

private:
    void Release();
    void CancelTurnSync();

    Engine::Ref<RemoteController> remoteController;
    Engine::Ref<TurnBoardManager> turns;
    /// The barrier this device has arrived at in the running turn; empty when none.
    std::string pendingSync;
    /// The barrier of the running turn, whether or not this device has arrived at it.
    std::string turnSync;
    bool haltedForSync = false;
    bool timed = false;
};

/// The winner's device sends its final point rank, so that the loser's game-over screen can show it.
class RemoteGameOverResultControl final : public RemoteDuelSubControl,
                                          public DuelSession::ActionPerformedListenerOf<RemoteGameOverRankAction>,
                                          public PointRankBoardManager::RankFinalizedListener {
public:
    struct OpponentGameOverResultReceivedListener {
        virtual ~OpponentGameOverResultReceivedListener() = default;
        virtual void OnOpponentGameOverResultReceived(int rank) = 0;
    };

    void AddOpponentGameOverResultReceivedListener(Engine::Ref<OpponentGameOverResultReceivedListener> listener) {
        OpponentGameOverResultReceivedListeners.Add(listener);
    }
    void RemoveOpponentGameOverResultReceivedListener(Engine::Ref<OpponentGameOverResultReceivedListener> listener) {
        OpponentGameOverResultReceivedListeners.Remove(listener);
    }

    void OnInitializeRemoteDuel() override;
    void OnTerminateRemoteDuel() override;
    void OnGameStart() override;
    void OnGameEnd(const GameResults& gameResults) override;

    void OnRankFinalized(Rank rank) override;
    void OnActionPerformed(const RemoteGameOverRankAction& action, const DuelSession::Player& provider) override;

    Engine::Listeners<OpponentGameOverResultReceivedListener> OpponentGameOverResultReceivedListeners;
    std::optional<std::int32_t> receivedRank;

private:
    Engine::Ref<PointRankBoardManager> rankManager;
};

/// Marks the node of the online duel's powerup draw; it does nothing of its own.
class RemotePowerupDraw final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RemotePowerupDraw>& type);
};
