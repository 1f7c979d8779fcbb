/*
 * Gives each state of the room link its enumerator's name as a string literal, which stays valid
 * for the whole run; other values give "Unknown".
 */
#include "engine/services/Realtime.h"

namespace Engine {

const char* NameOf(RealtimeState state) {
    switch (state) {
        case RealtimeState::Disconnected: return "Disconnected";
        case RealtimeState::Connecting: return "Connecting";
        case RealtimeState::Connected: return "Connected";
        case RealtimeState::Joining: return "Joining";
        case RealtimeState::Joined: return "Joined";
        case RealtimeState::Leaving: return "Leaving";
    }
    return "Unknown";
}

}  // namespace Engine
