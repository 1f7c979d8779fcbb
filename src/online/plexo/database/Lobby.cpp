/*
 * Starts rooms, joins them by id and searches for them by selector, all through the database. A
 * search is an iteration kept in the lobby's fields: `JoinRoomOf` sets it up, `JoinRoomAttempt`
 * chains `FindRoomOf` to `JoinRoomById`, `NotFound` schedules the next try or moves to the
 * fallback, and `CompleteJoinRoomIteration` ends it. Delayed tries compare the iteration number,
 * so that those of a replaced search do nothing. `FindRoomOf` sends one index query per part of
 * the selector, and `SelectRoom` picks a room that all the answers share.
 */
#include "online/plexo/database/Lobby.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "foundation/core/RandomChoice.h"
#include "online/plexo/Matcher.h"
#include "online/plexo/Optimize.h"
#include "online/plexo/PlexoManager.h"
#include "online/plexo/SelfSerializer.h"
#include "online/plexo/database/DatabaseRoomInfoCondition.h"
#include "wire/Database.h"

namespace {

using Engine::JsonValue;

/// The most rooms that one part of a search reads from the index.
constexpr std::int64_t kSearchWindow = 1000;

}  // namespace

// One slot for the whole process, shared by every lobby. It is given by reference so that callers
// can replace or empty it.
std::shared_ptr<Room>& Lobby::RunningRoom() {
    static std::shared_ptr<Room> running;
    return running;
}

int Lobby::AddRoomProcessingBegun(std::function<void()> listener) {
    const std::scoped_lock lock(processingMutex);
    roomProcessingBegun.emplace(++nextProcessingId, std::move(listener));
    // The result is read before the lock is released, so a concurrent call cannot change the id in
    // between. Ids count upward and are not reused after a removal.
    return nextProcessingId;
}

void Lobby::RemoveRoomProcessingBegun(int id) {
    const std::scoped_lock lock(processingMutex);
    roomProcessingBegun.erase(id);
}

void Lobby::NotifyStartRoomProcessing() {
    // The listeners are copied under the lock and called after its release, so a listener can add
    // or remove listeners without waiting on a mutex its own thread holds. One that is removed
    // after the copy still gets this call.
    std::vector<std::function<void()>> listeners;
    {
        const std::scoped_lock lock(processingMutex);
        for (const auto& [id, listener] : roomProcessingBegun)
            listeners.push_back(listener);
    }
    for (const auto& listener : listeners)
        listener();
}

std::string Lobby::GenerateRoomName() {
    return "Room" + Core::RandomString(10);
}

void Lobby::TerminateRunningRoom() {
    // The slot is emptied before `Terminate` runs, so code reached from there finds no running
    // room, and a second call does nothing.
    if (std::shared_ptr<Room> running = std::exchange(RunningRoom(), nullptr))
        running->Terminate();
}

Lobby::RoomPromise Lobby::StartRoomWith(std::int64_t limit, const JsonValue& serializedInfo) {
    auto room = std::make_shared<Room>();
    // `shared_from_this` requires that a `std::shared_ptr` already owns the lobby; otherwise it
    // throws `std::bad_weak_ptr`.
    room->lobby = shared_from_this();
    room->limit = limit;
    // Info that is not an object, such as null, leaves `roomInfo` without entries from it.
    if (serializedInfo.IsObject()) {
        for (const auto& [key, value] : serializedInfo.AsObject())
            room->roomInfo.emplace(key, value);
    }
    room->Id = GenerateRoomName();
    const std::string self = Room::LocalUserId();
    // Entered before `Serialize` is called below, so the room already counts its creator as
    // waiting when it is first written.
    room->waitingPlayers.emplace(self, JsonValue(true));

    // The old room must go before the new one takes the slot, or this call would terminate the new
    // room.
    TerminateRunningRoom();
    RunningRoom() = room;

    RoomPromise started;
    // The expiry, the attachment and the room info wait until the record is stored, and `started`
    // completes only once the info is published too. The captured pointer keeps the room alive
    // meanwhile.
    DatabaseExtensions::Set(room->ThisRoom(), room->Serialize())
        .Then([room, started] {
            const Engine::Ref<PlexoManager> manager = PlexoManager::Instance();
            Expirable::SetExpiryTime(room->ThisRoom(), manager->roomExpiryTime * 1000);
            room->AttachRoom();
            room->PublishRoomInfo().Then([room, started] { started.Call(room); }).CatchAndPass(started);
        })
        .CatchAndPass(started);
    // Requested at once, without waiting for the record above. A failure is logged and does not
    // fail `started`.
    DatabaseExtensions::Database().OnDisconnectRemove(
        room->SelfWaitingPlayerDataPoint(), [](const Engine::DatabaseResult& result) {
            if (result.Faulted())
                Engine::Log::Warning("Removing the waiting player on disconnect failed: " + result.error);
        });
    room->EngageSelfDestruct();
    room->EstablishSelfAsWaitingPlayer();
    return started;
}

Lobby::RoomPromise Lobby::JoinRoomOf(const Engine::Type& roomType, const std::shared_ptr<RoomInfoSelector>& selector) {
    if (!selector)
        throw std::invalid_argument("No selector to join a room by");
    // Kept by address for later tries, so the type description has to outlive the search.
    iterationRoomType = &roomType;
    iterationRoomInfoSelector = selector;
    iterationPromise.emplace();
    // Marks delayed tries of an earlier search as stale: they carry the old number and stop when
    // they compare it.
    ++iterationNumber;
    iterationInterrupt = false;
    iterationAttempts = iterationRoomInfoSelector->Attempts();
    // Copied before the first try, since the iteration may end and reset the member while the
    // caller still needs its promise.
    RoomPromise joining = *iterationPromise;
    JoinRoomAttempt();
    return joining;
}

void Lobby::JoinRoomAttempt() {
    // Nothing to do when the iteration has already ended and cleared its state.
    if (!iterationPromise || !iterationRoomInfoSelector || !iterationRoomType)
        return;
    const RoomPromise joining = *iterationPromise;
    // Captured by the callbacks, so the lobby lives until the database has answered.
    const std::shared_ptr<Lobby> self = shared_from_this();
    const int iteration = iterationNumber;
    Core::Net::Promise<std::string> found = FindRoomOf(*iterationRoomType, *iterationRoomInfoSelector);
    found.Then([self, joining](const std::string& roomId) {
        self->JoinRoomById(roomId)
            .Then([self](const std::shared_ptr<Room>& room) { self->CompleteJoinRoomIteration(room); })
            .CatchAndPass(joining);
    });
    found.Catch(Fail::RoomNotFound, [self, iteration](const std::string& /*failure*/) {
        // Only the iteration that this try belongs to goes on.
        if (self->iterationPromise && self->iterationNumber == iteration)
            self->NotFound();
    });
    found.CatchAndPass(joining);
}

void Lobby::NotFound() {
    // Checked first, so an interrupted search fails with `JoinRoomAborted` and goes on to neither
    // another try nor the fallback.
    if (InterruptIteration(*iterationPromise)) {
        iterationPromise.reset();
        return;
    }
    const std::shared_ptr<Lobby> self = shared_from_this();
    const RoomPromise joining = *iterationPromise;
    const int iteration = iterationNumber;
    // Runs after a delay in which another search may have begun, hence the second check of promise
    // and number.
    const auto again = [self, iteration] {
        if (self->iterationPromise && self->iterationNumber == iteration)
            self->JoinRoomAttempt();
    };
    // The try that just failed is counted here, after the fact. With 3 attempts the count goes 2,
    // 1, 0, which makes three tries; a selector left at 0 attempts drops to -1 and still had its
    // one try.
    --iterationAttempts;
    if (iterationAttempts > 0) {
        PlexoManager::SavedRun(again, iterationRoomInfoSelector->AttemptInterval());
    } else if (std::shared_ptr<RoomInfoSelector> fallback = iterationRoomInfoSelector->Failsafe()) {
        // Read before the selector is replaced: the wait belongs to the selector being left, while
        // the attempts and their interval come from the fallback. A fallback can have its own, so
        // the chain is walked link by link.
        const float wait = iterationRoomInfoSelector->FailsafeInterval();
        iterationRoomInfoSelector = std::move(fallback);
        iterationAttempts = iterationRoomInfoSelector->Attempts();
        PlexoManager::SavedRun(again, wait);
    } else {
        // The state is cleared before the failure is raised, so a handler that starts a new search
        // at once does not have its fresh state wiped afterwards.
        iterationRoomInfoSelector.reset();
        iterationPromise.reset();
        iterationAttempts = 0;
        joining.CallException(Fail::RoomNotFound);
    }
}

void Lobby::CompleteJoinRoomIteration(const std::shared_ptr<Room>& room) {
    if (!iterationPromise || InterruptIteration(*iterationPromise))
        return;
    // Copied out and called last, for the same reason as in `NotFound`: a handler may start the
    // next search from inside the call.
    const RoomPromise joining = *iterationPromise;
    iterationRoomInfoSelector.reset();
    iterationPromise.reset();
    iterationAttempts = 0;
    joining.Call(room);
}

// Fails the given promise when an interruption was asked for, and tells the caller to stop. The
// flag stays set here; `JoinRoomOf` clears it for the next search.
bool Lobby::InterruptIteration(const Core::Net::Handler& handler) {
    if (!iterationInterrupt)
        return false;
    handler.CallException(Fail::JoinRoomAborted);
    return true;
}

Lobby::RoomPromise Lobby::JoinRoomById(const std::string& roomId) {
    // An empty id is thrown to the caller directly and not passed through the promise.
    if (roomId.empty())
        throw std::invalid_argument("Empty room ID provided to join");
    RoomPromise joined;
    const std::shared_ptr<Lobby> self = shared_from_this();
    const std::string path = DatabaseReference::ChildOf(DatabaseReference::Rooms(), roomId);
    DatabaseExtensions::Get<Dictionary>({.path = path, .query = std::nullopt})
        .Then([self, joined, roomId](const std::optional<Dictionary>& record) {
            if (self->iterationInterrupt)
                return;
            if (!record) {
                Engine::Log::Error("The room " + roomId + " is gone");
                return;
            }
            auto room = std::make_shared<Room>();
            room->lobby = self;
            room->Id = roomId;
            try {
                room->Parse(record->entries);
            } catch (const std::exception& failure) {
                Engine::Log::Error("The room " + roomId + " does not read: " + failure.what());
                return;
            }
            room->AttachRoom();
            // The caller gets the room only after the local player has been added to its waiting
            // players.
            room->AddSelfAsWaitingPlayer().Then([room, joined] { joined.Call(room); }).CatchAndPass(joined);
        })
        .CatchAndPass(joined);
    return joined;
}

std::optional<std::string> Lobby::SelectRoom(const std::vector<std::vector<Pair>>& roomInfoPairs) {
    // The room must appear in every part's answer, so one empty answer already rules out a match.
    if (roomInfoPairs.empty() ||
        std::ranges::any_of(roomInfoPairs, [](const std::vector<Pair>& pairs) { return pairs.empty(); }))
        return std::nullopt;
    // `std::erase_if` keeps the remaining pairs in order, so the first part alone decides the
    // preference. If it gives A, B, C and the second part gives C, B, then B and C remain and B is
    // chosen.
    std::vector<Pair> kept = roomInfoPairs.front();
    for (std::size_t i = 1; i < roomInfoPairs.size(); ++i) {
        std::unordered_set<std::string> next;
        for (const Pair& pair : roomInfoPairs[i])
            next.insert(pair.Key);
        std::erase_if(kept, [&](const Pair& pair) { return !next.contains(pair.Key); });
    }
    if (kept.empty())
        return std::nullopt;
    return kept.front().Key;
}

std::vector<Pair> Lobby::GetResultsInPairList(const RoomInfoSelector::QueryData& roomInfoQueryData,
                                              const Engine::DatabaseSnapshot& dataSnapshot) {
    std::vector<Pair> pairs = Pair_Extensions::Get(dataSnapshot);
    using Order = RoomInfoSelector::QueryData::Order;
    // Descending order swaps the arguments, so 3, 9, 5 becomes 9, 5, 3. The sort is stable, so
    // equal values stay in the snapshot's order, as does everything when no order is set.
    if (roomInfoQueryData.order == Order::Descending)
        std::ranges::stable_sort(
            pairs, [](const Pair& a, const Pair& b) { return Wire::Database::CompareValues(b.Value, a.Value) < 0; });
    else if (roomInfoQueryData.order == Order::Ascending)
        std::ranges::stable_sort(
            pairs, [](const Pair& a, const Pair& b) { return Wire::Database::CompareValues(a.Value, b.Value) < 0; });
    return pairs;
}

Core::Net::Promise<std::string> Lobby::FindRoomOf(const Engine::Type& roomType, const RoomInfoSelector& selector) {
    const std::vector<RoomInfoSelector::QueryData>& parts = selector.GetQueryDatae();
    Engine::Log::Info(Engine::Format("Query Counter: {}", parts.size()));
    Core::Net::Promise<std::string> found;
    if (parts.empty()) {
        found.CallException(Fail::RoomNotFound, "The selector has no parts");
        return found;
    }
    // One query of the index per part, each narrowed by the part's conditions; the room is one that all of them name.
    struct Search {
        std::vector<std::vector<Pair>> results;
        std::size_t left = 0;
        bool failed = false;
    };
    auto search = std::make_shared<Search>();
    // Sized up front so that each answer goes into its own part's place, in whatever order the
    // answers arrive.
    search->results.resize(parts.size());
    search->left = parts.size();
    DatabaseRoomInfoCondition conditions;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const RoomInfoSelector::QueryData& part = parts[i];
        Engine::DatabaseQuery query = Engine::DatabaseQuery::ByValue();
        // Each condition narrows the query left by the one before it, so the part's conditions act
        // together in a single query.
        for (const RoomInfoCondition::Condition& condition : part.ConditionsOf(conditions))
            query = DatabaseRoomInfoCondition::Narrow(condition, std::move(query));
        // The query runs from low to high values, so the highest are at its end. Of 1500 matching
        // rooms, a descending part reads the top 1000; taking the first ones would lose exactly
        // the rooms it prefers.
        if (part.order == RoomInfoSelector::QueryData::Order::Descending)
            query.limitToLast = kSearchWindow;
        else
            query.limitToFirst = kSearchWindow;
        const std::string index =
            DatabaseReference::ChildOf(DatabaseReference::RoomInfo(), OptimizerBase::Lookup(roomType, part.key));
        // The callback holds its own copy of the part, because the selector may be gone when the
        // answer comes.
        DatabaseExtensions::GetSnapshot({.path = index, .query = query})
            .Then([search, found, part, i](const Engine::DatabaseSnapshot& snapshot) {
                if (search->failed)
                    return;
                search->results[i] = GetResultsInPairList(part, snapshot);
                // Only the last answer goes on to select: with three parts the count falls 2, 1,
                // 0, and the room is chosen at 0.
                if (--search->left > 0)
                    return;
                if (std::optional<std::string> roomId = SelectRoom(search->results))
                    found.Call(*roomId);
                else
                    found.CallException(Fail::RoomNotFound);
            })
            .Catch([search, found](const std::string& failure) {
                // The first failure settles the search. Later failures stop here, and later
                // answers stop at their own check of the flag.
                if (std::exchange(search->failed, true))
                    return;
                found.CallException(Fail::NoConnection, failure);
            });
    }
    return found;
}
