#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflection/TypeOf.h"
#include "engine/services/Database.h"
#include "foundation/core/Promise.h"
#include "online/plexo/DatabaseExtensions.h"
#include "online/plexo/PlayerInfo.h"
#include "online/plexo/RoomInfoSelector.h"
#include "online/plexo/database/Room.h"

/// The way into the database's rooms: starts a room with the local player waiting in it, or searches the lobby's
/// room-info index for a room that a selector chain names, trying each selector its number of times with waits
/// between, and joins the room it finds. Held in a `std::shared_ptr`, since its rooms keep it. Main thread only.
class Lobby : public std::enable_shared_from_this<Lobby> {
public:
    using RoomPromise = Core::Net::Promise<std::shared_ptr<Room>>;

    /// The room this device started last, in any lobby; starting another terminates it.
    static std::shared_ptr<Room>& RunningRoom();

    /// Told when a room of this lobby begins to join a declared game. Adding and removing are safe from any thread.
    int AddRoomProcessingBegun(std::function<void()> listener);
    void RemoveRoomProcessingBegun(int id);

    /// A room that only the local player waits in, whose info is `roomInfo`.
    template <class T>
    RoomPromise StartRoom(std::int64_t limit, T& roomInfo) {
        return StartRoomWith(limit, roomInfo.Serialize());
    }
    RoomPromise StartRoom(std::int64_t limit) {
        NullRoomInfo none;
        return StartRoom<NullRoomInfo>(limit, none);
    }

    /// Searches with `selector`, then with its fallbacks, and joins the first room found. T is the room-info type.
    template <class T>
    RoomPromise JoinRoom(const std::shared_ptr<RoomInfoSelector>& selector) {
        return JoinRoomOf(Engine::TypeOf<T>(), selector);
    }
    template <class T>
    void JoinRoomAttempt() {
        iterationRoomType = &Engine::TypeOf<T>();
        JoinRoomAttempt();
    }
    /// The id of a room that matches every part of `selector`, or "ROOM_NOT_FOUND".
    template <class T>
    Core::Net::Promise<std::string> FindRoom(const RoomInfoSelector& selector) {
        return FindRoomOf(Engine::TypeOf<T>(), selector);
    }
    RoomPromise JoinRoomById(const std::string& roomId);

    /// The room id of the first pair of the first list that every other list names too; none where a list is empty.
    static std::optional<std::string> SelectRoom(const std::vector<std::vector<Pair>>& roomInfoPairs);
    /// The snapshot's children as (room id, value) pairs, ordered as the part asks.
    static std::vector<Pair> GetResultsInPairList(const RoomInfoSelector::QueryData& roomInfoQueryData,
                                                  const Engine::DatabaseSnapshot& dataSnapshot);
    static std::string GenerateRoomName();

    void AbortJoinRoom() { iterationInterrupt = true; }
    static void TerminateRunningRoom();
    void NotifyStartRoomProcessing();
    void CompleteJoinRoomIteration(const std::shared_ptr<Room>& room);
    /// Fails `handler` with "JOIN_ROOM_ABORTED" and says true where the join was aborted.
    bool InterruptIteration(const Core::Net::Handler& handler);

    const std::shared_ptr<RoomInfoSelector>& IterationSelector() const { return iterationRoomInfoSelector; }
    int IterationAttempts() const { return iterationAttempts; }

private:
    RoomPromise StartRoomWith(std::int64_t limit, const Engine::JsonValue& serializedInfo);
    RoomPromise JoinRoomOf(const Engine::Type& roomType, const std::shared_ptr<RoomInfoSelector>& selector);
    void JoinRoomAttempt();
    void NotFound();
    Core::Net::Promise<std::string> FindRoomOf(const Engine::Type& roomType, const RoomInfoSelector& selector);

    std::shared_ptr<RoomInfoSelector> iterationRoomInfoSelector;
    std::optional<RoomPromise> iterationPromise;
    int iterationAttempts = 0;
    bool iterationInterrupt = false;
    const Engine::Type* iterationRoomType = nullptr;
    /// Counts the joins, so that a try or a wait of a replaced join ends without effect.
    int iterationNumber = 0;

    std::mutex processingMutex;
    std::map<int, std::function<void()>> roomProcessingBegun;
    int nextProcessingId = 0;
};
