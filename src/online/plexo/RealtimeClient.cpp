/*
 * Turns the room service's callbacks into completed promises and into calls on the room's game. A
 * loop thread drives the service and retries a dropped link, while callers store a promise, send a
 * request and leave it to the answering callback to complete it. Events of a joined room go to the
 * attached session, or wait in held until Attach. One mutex guards the promises, the held calls
 * and the connection flags; the callbacks lock it too, so nothing run under it may call a locking
 * method of the client.
 */
#include "online/plexo/RealtimeClient.h"

#include <random>

#include "engine/base/Log.h"
#include "online/plexo/PlexoAuth.h"

namespace {

// The distribution includes both of its ends, hence size() - 1: 0 to 61 for the 62 letters. Five
// characters give 62^5, about 916 million, different texts. Each thread has its own generator, so
// no lock is needed.
std::string RandomCharacters(int count) {
    static constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string text;
    for (int i = 0; i < count; ++i)
        text += kLetters[pick(random)];
    return text;
}

template <class P>
P FailedAtOnce(const std::string& message) {
    return Core::Net::Handler::InstantException<P>(message);
}

}  // namespace

// The service is held by address and still used in the destructor, so it has to outlive the
// client.
RealtimeClient::RealtimeClient(Engine::RealtimeService& service, std::string appId, std::chrono::milliseconds interval)
    : service(&service), appId(std::move(appId)), interval(interval) {}

RealtimeClient::~RealtimeClient() {
    *handle = nullptr;
    // The loop goes first, so that it cannot connect again or drive the service while the
    // callbacks are taken away below. The join may have to wait for the rest of one sleep
    // interval.
    if (loop.joinable()) {
        loop.request_stop();
        loop.join();
    }
    service->RemoveCallbacks(*this);
    service->SetStateListener({});
    if (service->State() == Engine::RealtimeState::Joined)
        service->LeaveRoom();
    service->Disconnect();
}

Core::Net::Promise<> RealtimeClient::StartClient() {
    service->AddCallbacks(*this);
    service->SetStateListener(
        [this](Engine::RealtimeState previous, Engine::RealtimeState next) { OnStateChange(previous, next); });
    const bool sent = service->Connect({.appId = appId, .appVersion = kAppVersion, .region = kRegion});
    {
        const std::scoped_lock lock(mutex);
        // Set even when Connect has refused: the promise then fails at once, but the loop may
        // still try again.
        wantConnection = true;
        retryWait = kFirstRetry;
        nextAttempt = std::chrono::steady_clock::now() + retryWait;
    }
    if (!loop.joinable())
        loop = std::jthread([this](const std::stop_token& stop) { Loop(stop); });
    if (!sent)
        return FailedAtOnce<Core::Net::Promise<>>("Failed to connect");
    const std::scoped_lock lock(mutex);
    connectedPromise.emplace();
    return *connectedPromise;
}

void RealtimeClient::Loop(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        try {
            // Runs without the mutex, since callbacks made from here take it themselves and one
            // thread cannot lock a std::mutex twice.
            service->Service();
            const std::scoped_lock lock(mutex);
            Reconnect();
        } catch (const std::exception& failure) {
            Engine::Log::Error(std::string("The realtime loop caught: ") + failure.what());
        }
        std::this_thread::sleep_for(interval);
    }
}

void RealtimeClient::Reconnect() {
    if (!wantConnection || inRoom || service->State() != Engine::RealtimeState::Disconnected)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextAttempt)
        return;
    // The waits grow as 1, 2, 4, 8, 16 and then 30 s, since 32 is cut to the longest. With no
    // success, attempts come about 1, 3, 7, 15, 31 and 61 s after the start.
    retryWait = std::min<std::chrono::steady_clock::duration>(retryWait * 2, kLongestRetry);
    nextAttempt = now + retryWait;
    Engine::Log::Info("Connecting to the room service again");
    service->Connect({.appId = appId, .appVersion = kAppVersion, .region = kRegion});
}

void RealtimeClient::SetAuth(std::shared_ptr<PlexoAuth> newAuth) {
    const std::scoped_lock lock(mutex);
    auth = std::move(newAuth);
}

// The held calls run here, on the caller's thread and under the mutex, so a callback that arrives
// meanwhile waits and keeps its place behind them. The session must not call a locking method such
// as Detach or SessionLeft from inside such a call.
void RealtimeClient::Attach(Engine::RealtimeCallbacks& newSession) {
    const std::scoped_lock lock(mutex);
    session = &newSession;
    while (!held.empty()) {
        const auto call = std::move(held.front());
        held.pop_front();
        call(newSession);
    }
}

void RealtimeClient::Detach(Engine::RealtimeCallbacks& oldSession) {
    const std::scoped_lock lock(mutex);
    // A game that goes late must not cut off the one attached after it.
    if (session == &oldSession)
        session = nullptr;
}

void RealtimeClient::ToSession(std::function<void(Engine::RealtimeCallbacks&)> call) {
    if (session) {
        call(*session);
        return;
    }
    if (held.size() >= kMaxHeld) {
        Engine::Log::Warning("Dropped the oldest of what a room brought before its game was there");
        held.pop_front();
    }
    held.push_back(std::move(call));
}

// The caller holds the mutex. With the session cleared, what the new room brings is held until its
// own game attaches, instead of reaching the old one.
void RealtimeClient::ForgetRoom() {
    held.clear();
    session = nullptr;
}

// The arguments are captured by value, because a held call may run long after the references given
// here have ended.
void RealtimeClient::OnEvent(int code, int sender, const Engine::JsonValue& content) {
    const std::scoped_lock lock(mutex);
    ToSession([code, sender, content](Engine::RealtimeCallbacks& to) { to.OnEvent(code, sender, content); });
}

void RealtimeClient::OnPlayerEntered(const Engine::RealtimePlayer& player) {
    const std::scoped_lock lock(mutex);
    ToSession([player](Engine::RealtimeCallbacks& to) { to.OnPlayerEntered(player); });
}

void RealtimeClient::OnPlayerLeft(int actor) {
    const std::scoped_lock lock(mutex);
    ToSession([actor](Engine::RealtimeCallbacks& to) { to.OnPlayerLeft(actor); });
}

// inRoom stays as it is, which keeps the loop from connecting until the room's game calls
// SessionLeft.
void RealtimeClient::OnDisconnected(const std::string& cause) {
    const std::scoped_lock lock(mutex);
    held.clear();
    // The game of the room hears of it, even one that is not there yet: it cannot go on without the link.
    if (inRoom)
        ToSession([cause](Engine::RealtimeCallbacks& to) { to.OnDisconnected(cause); });
}

void RealtimeClient::SessionLeft() {
    const std::scoped_lock lock(mutex);
    inRoom = false;
}

void RealtimeClient::OnStateChange(Engine::RealtimeState previous, Engine::RealtimeState next) {
    Engine::Log::Info(std::string(Engine::NameOf(previous)) + " -> " + Engine::NameOf(next));
}

void RealtimeClient::SetPlayerInfo(Engine::JsonValue info) {
    const std::scoped_lock lock(mutex);
    playerInfo = std::move(info);
}

std::string RealtimeClient::Uid() const {
    const std::scoped_lock lock(mutex);
    return uid;
}

// Takes the mutex itself, so it must be called without it.
void RealtimeClient::PublishPlayerInfo() {
    Engine::JsonValue info;
    {
        const std::scoped_lock lock(mutex);
        info = playerInfo;
    }
    service->SetLocalProps(Engine::JsonValue::MakeObject({{PLAYER_INFO, std::move(info)}}));
}

// Numbers the columns by field position: field 0 becomes C0, field 9 becomes C9, and field 10 gets
// none. The filter and the published columns both read sqlFieldLookup, so this has to run for the
// same room type first.
void RealtimeClient::SetUpRoomInfoLookup(const Engine::Type& roomType) {
    sqlColumnLookup.clear();
    sqlFieldLookup.clear();
    const auto& fields = SelfSerializer::GetFieldInfos(roomType);
    for (std::size_t i = 0; i < fields.size() && i < kMaxColumns; ++i) {
        const std::string key = OptimizerBase::Lookup(roomType, fields[i]->name);
        const std::string column = "C" + std::to_string(i);
        sqlColumnLookup[column] = key;
        sqlFieldLookup[key] = column;
    }
}

std::string RealtimeClient::GetSQLFromRoomInfoSelector(const RoomInfoSelector& selector, const Engine::Type& roomType) {
    return FilterOfChain(selector, roomType, sqlFieldLookup);
}

// Keys without a column are left out silently, so their values are not published with the room.
Engine::JsonValue RealtimeClient::ToColumnDict(const Engine::JsonValue& serialized) const {
    Engine::JsonValue columns = Engine::JsonValue::MakeObject();
    for (const auto& [key, value] : serialized.AsObject()) {
        const auto column = sqlFieldLookup.find(key);
        if (column != sqlFieldLookup.end())
            columns.Set(column->second, value);
    }
    return columns;
}

// An earlier search has to be aborted first, as its answer would otherwise complete this promise.
RealtimeClient::RoomPromise RealtimeClient::FindGame(const RoomInfoSelector& selector, SelfSerializer& roomInfo,
                                                     int limit) {
    const Engine::Type& roomType = roomInfo.GetRecordType();
    SetUpRoomInfoLookup(roomType);
    const Engine::JsonValue columns = ToColumnDict(roomInfo.Serialize());
    Engine::RealtimeRoomOptions options{.name = "Room" + RandomCharacters(5),
                                        .maxPlayers = limit,
                                        .publishUserId = true,
                                        .props = columns,
                                        .lobbyProps = {}};
    for (const auto& [column, value] : columns.AsObject())
        options.lobbyProps.push_back(column);
    // Built before the promise is stored, so a selector that throws leaves a pending promise as it
    // was.
    const std::string filter = GetSQLFromRoomInfoSelector(selector, roomType);
    Engine::Log::Info("Filter: " + filter);
    PublishPlayerInfo();
    RoomPromise promise;
    const std::scoped_lock lock(mutex);
    findGamePromise = promise;
    if (abortedAnswers > 0) {
        // The room of the search given up is left first, and the service takes one room to a link.
        deferredSearch = Search{filter, std::move(options)};
    } else if (service->JoinRandomOrCreate(kLobby, filter, options)) {
        // An older search still held must not go out as well.
        deferredSearch.reset();
    } else {
        // The link is not up yet, or is being made again: the search goes out once it is connected.
        Engine::Log::Info("Holding the search until the room service is connected");
        deferredSearch = Search{filter, std::move(options)};
    }
    return promise;
}

RealtimeClient::RoomPromise RealtimeClient::CreateRoom(const std::string& id, int limit) {
    Engine::JsonValue info;
    {
        const std::scoped_lock lock(mutex);
        info = playerInfo;
    }
    // The given id becomes the property "Id" of the room, which is what JoinRoom matches on.
    const Engine::RealtimeRoomOptions options{.name = "",
                                              .maxPlayers = limit,
                                              .publishUserId = true,
                                              .props = Engine::JsonValue::MakeObject({{"Id", id}}),
                                              .lobbyProps = {}};
    RoomPromise promise;
    {
        const std::scoped_lock lock(mutex);
        createRoomPromise = promise;
    }
    if (!service->CreateRoom(options, Engine::JsonValue::MakeObject({{PLAYER_INFO, std::move(info)}}))) {
        const std::scoped_lock lock(mutex);
        createRoomPromise.reset();
        return FailedAtOnce<RoomPromise>("Failed to connect");
    }
    return promise;
}

// Asks for a random room, but only among those whose "Id" property is the given id. Unlike a
// search, a refused request is not held for later: the promise fails at once.
RealtimeClient::RoomPromise RealtimeClient::JoinRoom(const std::string& id) {
    PublishPlayerInfo();
    RoomPromise promise;
    {
        const std::scoped_lock lock(mutex);
        joinRoomPromise = promise;
    }
    if (!service->JoinRandom(Engine::JsonValue::MakeObject({{"Id", id}}))) {
        const std::scoped_lock lock(mutex);
        joinRoomPromise.reset();
        return FailedAtOnce<RoomPromise>("Failed to connect");
    }
    return promise;
}

void RealtimeClient::AbortFind() {
    const std::scoped_lock lock(mutex);
    if (findGamePromise) {
        findGamePromise.reset();
        if (deferredSearch) {
            deferredSearch.reset();
        } else {
            // This search was sent, so an answer is still due and has to be counted. Say A is sent
            // and aborted: the count is 1, and a new search B is held. When A's room arrives, the
            // count returns to 0, the room is left and B is sent. Aborting a held search counts
            // nothing, as no answer is due, so the count never passes 1.
            ++abortedAnswers;
        }
    }
    // Runs with no search pending too, so an abort also leaves a room that is already joined.
    inRoom = false;
    if (service->State() == Engine::RealtimeState::Joined)
        service->LeaveRoom();
}

void RealtimeClient::OnConnected() {
    const std::scoped_lock lock(mutex);
    uid = service->UserId();
    retryWait = kFirstRetry;
    nextAttempt = std::chrono::steady_clock::now() + retryWait;
    // A new link has no room, and nothing that was asked on the old one will be answered.
    abortedAnswers = 0;
    inRoom = false;
    // Comes before the promise completes, so that whoever waits for the connection can already
    // read the id.
    if (auth)
        auth->SetUid(uid);
    if (connectedPromise) {
        connectedPromise->Call();
        connectedPromise.reset();
    }
    // What the search published while there was no link went out with the connection, ahead of the search.
    if (findGamePromise && deferredSearch)
        SendDeferredSearch();
}

void RealtimeClient::OnCreatedRoom() {
    // The room made comes with the join that follows, where a creation completes: until then the service may still
    // hold no room, or the one left before.
}

void RealtimeClient::OnCreateRoomFailed(int, const std::string& message) {
    const std::scoped_lock lock(mutex);
    if (createRoomPromise) {
        createRoomPromise->CallException(message);
        createRoomPromise.reset();
    }
}

// One callback serves every kind of request, so the order of the tests decides whose room it is: a
// creation, a join, a search given up, then the pending search. With none of them waiting, the
// held calls and the session stay as they are.
void RealtimeClient::OnJoinedRoom() {
    const std::scoped_lock lock(mutex);
    Engine::Log::Info(std::string("Joined room, promises ") + (joinRoomPromise ? "join" : "") + " and " +
                      (findGamePromise ? "find" : ""));
    const auto room = service->CurrentRoom();
    if (!room)
        return;
    if (createRoomPromise) {
        inRoom = true;
        ForgetRoom();
        createRoomPromise->Call(*room);
        createRoomPromise.reset();
        return;
    }
    // A new room of a join or a search: what an earlier room brought is no longer wanted. The join that follows a
    // creation is of the room just made.
    if (joinRoomPromise || abortedAnswers > 0 || findGamePromise)
        ForgetRoom();
    if (joinRoomPromise) {
        inRoom = true;
        joinRoomPromise->Call(*room);
        joinRoomPromise.reset();
    } else if (abortedAnswers > 0) {
        // The answer to a search that was given up: the room is left at once, and nothing starts in it.
        --abortedAnswers;
        Engine::Log::Info("Left the room of a search that was given up");
        service->LeaveRoom();
        SendDeferredSearch();
    } else if (findGamePromise) {
        inRoom = true;
        findGamePromise->Call(*room);
        findGamePromise.reset();
    }
}

// Waits until no given-up answer is due; otherwise the old search's room could be taken for the
// new one's. The caller holds the mutex.
void RealtimeClient::SendDeferredSearch() {
    if (abortedAnswers == 0 && deferredSearch) {
        service->JoinRandomOrCreate(kLobby, deferredSearch->filter, deferredSearch->options);
        deferredSearch.reset();
    }
}

// A failure is an answer too and is matched in the same order as in OnJoinedRoom. Were it not
// counted for a search given up, the held search would be stuck until the next connection resets
// the count.
void RealtimeClient::FailJoin(const std::string& log, const std::string& message) {
    const std::scoped_lock lock(mutex);
    Engine::Log::Info(log + message);
    if (joinRoomPromise) {
        joinRoomPromise->CallException(message);
        joinRoomPromise.reset();
    } else if (abortedAnswers > 0) {
        --abortedAnswers;
        SendDeferredSearch();
    } else if (findGamePromise) {
        findGamePromise->CallException(message);
        findGamePromise.reset();
    }
}

void RealtimeClient::OnJoinRoomFailed(int, const std::string& message) {
    FailJoin("Failed to join room ", message);
}

void RealtimeClient::OnJoinRandomFailed(int, const std::string& message) {
    FailJoin("Failed to join random room ", message);
}

// Calls meant for the room just left are dropped; the session stays until Detach or the next room
// clears it.
void RealtimeClient::OnLeftRoom() {
    Engine::Log::Info("Left room");
    const std::scoped_lock lock(mutex);
    inRoom = false;
    held.clear();
}
