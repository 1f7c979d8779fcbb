/*
 * Walks the session from a network connection to a confirmed identity, or to the status that says
 * why it stopped. Connecting starts the backend login, or goes straight to the version check when
 * the login is already made; a confirmed client leads to the identity step, and
 * OnIdentityConfirmed ends the walk at Connected. The steps answer through listener calls, so one
 * timer guards them all and fails the session if it is still Connecting when time runs out.
 * SetStatus is the one place that changes the status: it tells the listeners and drops the timer
 * once the walk has ended.
 */
#include "online/multiplayer/MultiplayerManager.h"

#include "economy/tickets/TicketManager.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Realtime.h"
#include "foundation/core/Timer.h"
#include "online/analytics/AnalyticsV2.h"
#include "online/backend/BackendManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MatchmakingManager.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/multiplayer/RemoteDuel.h"
#include "online/plexo/Plexor.h"

namespace {

/// The rank of the session's identity, for the launch's report.
class SessionDuelRank : public DuelRankReport {
public:
    // Looks the session up on each call, so the report keeps no pointer that could outlive it. It
    // gives 0 without a session, and also where SetIdentity has put in an identity of another
    // class.
    int Rank() const override {
        const auto session = MultiplayerManager::Instance();
        const auto* identity = session ? dynamic_cast<const MultiplayerIdentity*>(session->GetIdentity()) : nullptr;
        return identity != nullptr ? identity->Rank() : 0;
    }
};

}  // namespace

ULVARO_REGISTER(MultiplayerManager);

void Describe(Engine::EnumBuilder<MultiplayerManager::MultiplayerStatus>& type) {
    using Status = MultiplayerManager::MultiplayerStatus;
    type.Value("Connecting", Status::Connecting)
        .Value("Connected", Status::Connected)
        .Value("ConnectFailed", Status::ConnectFailed)
        .Value("ClientOutdated", Status::ClientOutdated);
}

void MultiplayerManager::Describe(Engine::TypeBuilder<MultiplayerManager>& type) {
    type.Base<ManagerBase>()
        .Field("serverConnectTimeout", &MultiplayerManager::serverConnectTimeout, Engine::AboveZero{})
        .Field("multiplayerIntroductionLevel", &MultiplayerManager::multiplayerIntroductionLevel)
        .Field("tags", &MultiplayerManager::tags)
        .Property("status", &MultiplayerManager::Status, nullptr, Engine::Transient{})
        .Method("Connect", &MultiplayerManager::Connect)
        .Method("SetMultiplayerStatus", &MultiplayerManager::SetMultiplayerStatus)
        .Method("OnServerConnectFailed", &MultiplayerManager::OnServerConnectFailed)
        .Method("FindMatch", &MultiplayerManager::FindMatch)
        .Method("CancelFind", &MultiplayerManager::CancelFind)
        .Method("LeaveMatch", &MultiplayerManager::LeaveMatch);
}

MultiplayerManager::MultiplayerManager() = default;
MultiplayerManager::~MultiplayerManager() = default;

void MultiplayerManager::Initialize() {
    Manager<MultiplayerManager>::Initialize();
    // Made before WhenStarted begins to connect: OnUpdatedClientConfirmed passes over a null
    // identity, and the walk would then end at the time-out.
    identity = std::make_shared<MultiplayerIdentity>();
    ticketManager = GetNode().FindBelow<TicketManager>();
    // Online duels spend the campaign's tickets where the session has none of its own.
    if (!ticketManager)
        ticketManager = Engine::FindInScene<TicketManager>(Engine::Include::Inactive);
    // Both are looked for among inactive nodes too, so they are found while their part of the
    // scene is switched off.
    remoteDuelControl = GetNode().FindBelow<RemoteDuelControl>(Engine::Include::Inactive);
    matchmakingManager = GetNode().FindBelow<MatchmakingManager>(Engine::Include::Inactive);
    RegisterDuelActions();
    // A report that is already provided stays in place.
    if (Engine::Provided<DuelRankReport>() == nullptr)
        Engine::Provide<DuelRankReport>(std::make_shared<SessionDuelRank>());
}

// The listeners are added before Connect, because a login that fails at once would otherwise have
// nobody here to tell.
void MultiplayerManager::WhenStarted() {
    if (const auto connection = ConnectionManager::Instance())
        connection->AddConnectionStateListener(this);
    if (const auto backend = BackendManager::Instance()) {
        if (backend->VersionChecker)
            backend->VersionChecker->AddUpdatedClientConfirmedListener(this);
        if (backend->Auth)
            backend->Auth->AddLoginListener(this);
    }
    Connect();
    // The package connects to the room service on its own, whatever the session's state.
    if (Engine::Provided<Engine::RealtimeService>() != nullptr)
        Plexor::Initialize();
}

void MultiplayerManager::WhenDestroyed() {
    Core::Timer::Abort(timeoutTimerId);
}

// Without a network the status becomes ConnectFailed rather than staying at Connecting, since that
// is the status from which the two network callbacks below try again.
void MultiplayerManager::Connect() {
    const auto connection = ConnectionManager::Instance();
    if (connection && connection->Connected()) {
        ConnectWithServer();
    } else {
        SetStatus(MultiplayerStatus::ConnectFailed);
    }
}

void MultiplayerManager::ConnectWithServer() {
    // Set before the backend is called: a failure reported during that call must be the last word,
    // and setting Connecting afterwards would hide it. Without a backend nothing is started, and
    // the timer below ends the attempt.
    SetStatus(MultiplayerStatus::Connecting);
    Engine::Log::Info("Connecting to server");
    const auto backend = BackendManager::Instance();
    if (backend && backend->Auth && backend->Auth->IsLoggedIn && backend->VersionChecker) {
        // A login is made once a run, and its listeners are not told again: after a good login, a reconnect must
        // walk the rest of the road itself, or it would always end at the time-out.
        backend->VersionChecker->ConfirmUpdatedClient();
    } else if (backend) {
        backend->Connect();
    }
    // The login may have failed at once, with nothing left to wait for.
    if (status == MultiplayerStatus::Connecting) {
        // A repeated call while still Connecting finds the earlier timer running, as SetStatus
        // keeps it for that status. It is aborted here so that it cannot cut the new attempt
        // short.
        Core::Timer::Abort(timeoutTimerId);
        timeoutTimerId =
            Core::Timer::Run(Engine::TiedTo(*this, [this] { ServerConnectTimeOut(); }), serverConnectTimeout);
    }
}

void MultiplayerManager::ServerConnectTimeOut() {
    // This timer has already run, so its id is forgotten before SetStatus would try to abort it.
    timeoutTimerId.clear();
    if (status == MultiplayerStatus::Connecting)
        SetStatus(MultiplayerStatus::ConnectFailed);
}

// Goes the same way as a real change: forcing any status but Connecting also drops the time-out,
// while forcing Connecting starts none.
void MultiplayerManager::SetMultiplayerStatus(MultiplayerStatus value) {
    SetStatus(value);
}

void MultiplayerManager::OnServerConnectFailed(const std::string& message) {
    Engine::Log::Info("Connecting to the server failed: " + message);
    SetStatus(MultiplayerStatus::ConnectFailed);
}

// The status is stored before the listeners are told, so one that asks for Status() sees the new
// value. It is not compared with the old one, so setting the same status twice announces it twice.
void MultiplayerManager::SetStatus(MultiplayerStatus value) {
    status = value;
    MultiplayerStateListeners.Trigger(&MultiplayerStateListener::OnMultiplayerState, value);
    if (value != MultiplayerStatus::Connecting) {
        Core::Timer::Abort(timeoutTimerId);
        timeoutTimerId.clear();
    }
}

// A returning network restarts only a failed session, and a lost one fails only a walk under way,
// without waiting for the time-out. A session that is Connected keeps its status through both.
void MultiplayerManager::OnAvailabilityChanged(ConnectionManager::Availability availability,
                                               ConnectionManager::Availability /*previous*/) {
    if (availability == ConnectionManager::Availability::Available && status == MultiplayerStatus::ConnectFailed) {
        ConnectWithServer();
    } else if (availability == ConnectionManager::Availability::NotAvailable &&
               status == MultiplayerStatus::Connecting) {
        SetStatus(MultiplayerStatus::ConnectFailed);
    }
}

// Follows the same rules, with 0 as the value for no network. If both callbacks report one
// recovery, the first moves the status to Connecting, and the second does nothing while that
// attempt runs.
void MultiplayerManager::OnReachabilityChanged(int reachability, int /*previous*/) {
    if (reachability != 0 && status == MultiplayerStatus::ConnectFailed) {
        ConnectWithServer();
    } else if (reachability == 0 && status == MultiplayerStatus::Connecting) {
        SetStatus(MultiplayerStatus::ConnectFailed);
    }
}

void MultiplayerManager::OnLogin() {
    // The version checker, a login listener too, goes on from here.
}

void MultiplayerManager::OnLoginFailed() {
    SetStatus(MultiplayerStatus::ConnectFailed);
}

// The status stays Connecting until the identity calls OnIdentityConfirmed; if that call does not
// come, the time-out fails the session.
void MultiplayerManager::OnUpdatedClientConfirmed() {
    Engine::Log::Info("Confirming identity");
    if (identity)
        identity->SynchronizeIdentity();
}

// The network callbacks do not retry from this status, since they start again only from
// ConnectFailed.
void MultiplayerManager::OnNotUpdatedClientConfirmed() {
    SetStatus(MultiplayerStatus::ClientOutdated);
}

void MultiplayerManager::OnIdentityConfirmed() {
    Engine::Log::Info("Identity confirmed as " + (identity ? identity->Username() : std::string()));
    // Only a MultiplayerIdentity can give the record for a room. With another identity the session
    // still becomes Connected, but nothing is registered with Plexor.
    if (auto* own = dynamic_cast<MultiplayerIdentity*>(identity.get())) {
        MatchDuelPlayer match = own->GetMatchIdentity();
        Plexor::Register(match);
    }
    // Comes after the registration, so listeners hear of Connected once Plexor has been given the
    // record. The present status is not looked at: an identity confirmed after the time-out still
    // turns ConnectFailed into Connected.
    SetStatus(MultiplayerStatus::Connected);
}

void MultiplayerManager::FindMatch() {
    if (matchmakingManager)
        matchmakingManager->FindMatchClient();
}

void MultiplayerManager::CancelFind() {
    if (matchmakingManager)
        matchmakingManager->CancelFind();
}

// The control is told first, then the duel itself is left. Either may be missing without stopping
// the other, and the duel object is not released here.
void MultiplayerManager::LeaveMatch() {
    if (remoteDuelControl)
        remoteDuelControl->OnTerminateRemoteDuel();
    if (remoteDuel)
        remoteDuel->Leave();
}
