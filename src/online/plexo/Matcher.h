#pragma once

#include <string>

class RealtimeClient;

/// The condition names with which the package fails its promises.
struct Fail {
    static constexpr const char* RoomNotFound = "ROOM_NOT_FOUND";
    static constexpr const char* PlayerNotFound = "PLAYER_NOT_FOUND";
    static constexpr const char* TimeOut = "TIME_OUT";
    static constexpr const char* NoConnection = "NO_CONNECTION";
    static constexpr const char* JoinRoomAborted = "JOIN_ROOM_ABORTED";
    static constexpr const char* InvalidResponseType = "INVALID_RESPONSE_TYPE";
};

/// Ends a running game search, at once or after a time-out.
class Matcher {
public:
    virtual ~Matcher();

    /// Runs `OnTimeout` on the main thread after `seconds`, unless stopped or aborted first.
    void TimeoutIn(float seconds);
    void StopTimeOut();
    void Abort();

    const std::string& TimeoutId() const { return timeoutId; }

protected:
    virtual void OnTimeout() = 0;
    virtual void OnAbort() = 0;

private:
    std::string timeoutId;
};

/// Ends a search of the realtime service: a room that the search is in, or that still answers it, is left.
class RealtimeMatcher final : public Matcher {
public:
    explicit RealtimeMatcher(RealtimeClient& realtimeClient) : realtimeClient(realtimeClient) {}

protected:
    void OnTimeout() override {}
    void OnAbort() override;

private:
    RealtimeClient& realtimeClient;
};
