#pragma once

#include <functional>
#include <memory>

#include "foundation/core/Promise.h"
#include "online/plexo/Matcher.h"
#include "online/plexo/PlexodGame.h"
#include "online/plexo/Plexor.h"
#include "online/plexo/RealtimeClient.h"

/// The realtime binding of the package's front: one client and one matcher from `InitializeRealtime` on, and the
/// searches of `Plexor::FindGame`. A search answered after it was given up or replaced is dropped, and its room left;
/// so is a room made for another number of players than the search asked for.
class RealtimePlexor {
public:
    /// Ends an earlier client (leaving its room, disconnecting and stopping its thread), then makes the client and
    /// the matcher and connects. Fails at once where the game has no room service.
    static Core::Net::Promise<> InitializeRealtime();

    template <class T>
    static void FindGame(const RoomInfoSelector& selector, SelfSerializer& roomInfo, int limit, float /*timeout*/,
                         RemoteGame<T>& remoteGame) {
        Engine::Ref<RemoteGame<T>> game(&remoteGame);
        Search(
            selector, roomInfo, limit,
            [game](const std::shared_ptr<PlexodGame>& session) {
                if (RemoteGame<T>* found = game.Get()) {
                    found->InitializeGame(session);
                } else {
                    session->Leave();
                }
            },
            [game] {
                if (RemoteGame<T>* found = game.Get())
                    found->TimeOutFindGame();
            });
    }

    /// Leaves the room that the running search is in, and drops its answer.
    static void AbortFind();
    static void Destroy() {}

    /// Null before `InitializeRealtime`.
    static RealtimeClient* Client();
    static RealtimeMatcher* Matcher();

private:
    static void Search(const RoomInfoSelector& selector, SelfSerializer& roomInfo, int limit,
                       std::function<void(const std::shared_ptr<PlexodGame>&)> found, std::function<void()> timedOut);
};

template <class T>
void Plexor::FindGame(const RoomInfoSelector& roomInfoSelector, SelfSerializer& roomInfo, int limit, float timeout,
                      RemoteGame<T>& remoteGame) {
    RealtimePlexor::FindGame<T>(roomInfoSelector, roomInfo, limit, timeout, remoteGame);
}
