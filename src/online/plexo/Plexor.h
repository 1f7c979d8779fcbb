#pragma once

#include <memory>
#include <string>

#include "foundation/core/Promise.h"
#include "online/plexo/PlexoAuth.h"
#include "online/plexo/RemotePlayer.h"
#include "online/plexo/RoomInfoSelector.h"

template <class T>
class RemoteGame;

/// The front of the multiplayer package: starts the connection, registers the local player, starts and aborts game
/// searches, and hands out the authentication and the local player. Main thread only.
class Plexor {
public:
    /// Made on first use, as the realtime binding's, and provided to the game services.
    static PlexoAuth& Auth();
    static std::shared_ptr<PlexoAuth> SharedAuth();
    /// Made on first use.
    static const std::shared_ptr<RemotePlayer>& Player();
    static void SetPlayer(std::shared_ptr<RemotePlayer> player);

    /// Makes the realtime client and starts the connection; resolves when the service reports it.
    static Core::Net::Promise<> Initialize();
    /// The local player's record, as the record to publish in every room.
    template <class T>
    static void Register(T& player) {
        Player()->RegisterAsPlayer(player);
    }
    /// Searches a room that the selector matches, or makes one carrying `roomInfo`, for `limit` players; the game gets
    /// its session when the room is found.
    template <class T>
    static void FindGame(const RoomInfoSelector& roomInfoSelector, SelfSerializer& roomInfo, int limit, float timeout,
                         RemoteGame<T>& remoteGame);
    /// Searches by a type and a value: not offered by this back end, so nothing happens.
    template <class T>
    static void FindGame(const std::string& /*type*/, float /*value*/, int /*limit*/, float /*timeout*/,
                         RemoteGame<T>& /*remoteGame*/) {}
    static Core::Net::Promise<bool> ConfirmUpdatedClient(const std::string& /*clientVersion*/) {
        return Core::Net::Promise<bool>::Instant(true);
    }
    static void AbortFind();
    static void Destroy() {}
};

#include "online/plexo/RealtimePlexor.h"
