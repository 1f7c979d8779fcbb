#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "foundation/core/MultiDictionary.h"

/// The multiplayer package's one scene component: its timing settings, and its timers. Above all `SavedRun`, the way
/// from the realtime service's thread to the main one: runs queued from any thread start one a fixed step, in the
/// order queued, and each runs on the main thread after its delay unless its id was aborted first.
///
/// The package hands everything that arrives from a room (actions, syncs, players) through this one queue, so the main
/// thread sees them in the order they came.
class PlexoManager : public Engine::Component {
public:
    using Action = std::function<void()>;

    struct RunAction {
        std::string id;
        Action action;
        float time = 0;
    };

    static void Describe(Engine::TypeBuilder<PlexoManager>& type);

    /// The current manager; one is made on a node kept across loads when there is none. Main thread only.
    static Engine::Ref<PlexoManager> Instance();
    static void CheckInstance();

    /// The realtime service's application id, set by whoever configures the connection.
    static const std::string& RealtimeAppId();
    static void SetRealtimeAppId(std::string appId);

    /// From any thread: runs `action` on the main thread `time` seconds after its turn in the queue comes, one turn a
    /// fixed step. Gives the run's id.
    static std::string SavedRun(Action action, float time = 0);
    /// Main thread only: starts the wait at once.
    static std::string Run(Action action, float time);
    /// Drops a queued or waiting run; harmless for one that is over.
    static void Abort(const std::string& id);
    /// Makes a waiting run wait `time` seconds longer, after its own wait and any earlier extension.
    static void Extend(const std::string& id, float time);

    /// Seconds after which an open barrier is late, and after which it has expired.
    std::int64_t syncWarningTimeout = 1;
    std::int64_t syncExpiryTimeout = 10;
    /// Seconds that a lobby's room record lives.
    std::int64_t roomExpiryTime = 300;
    /// When not -1, the player made singular in every game, whoever was chosen.
    int testSingularIndex = -1;

private:
    void WhenCreated() override;
    void WhenDestroyed() override;
    void EachFixedStep() override;

    Engine::Routine Runner(Action action, float time, std::string id);

    Core::MultiDictionary<std::string, float> extensions;
};

/// The conditions with which the package fails its promises, and waits for failures.
struct Fail {
    static constexpr const char* RoomNotFound = "ROOM_NOT_FOUND";
    static constexpr const char* PlayerNotFound = "PLAYER_NOT_FOUND";
    static constexpr const char* TimeOut = "TIME_OUT";
    static constexpr const char* NoConnection = "NO_CONNECTION";
    static constexpr const char* JoinRoomAborted = "JOIN_ROOM_ABORTED";
    static constexpr const char* InvalidResponseType = "INVALID_RESPONSE_TYPE";
};
