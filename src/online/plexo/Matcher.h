#pragma once

#include <string>

#include "online/plexo/PlexoManager.h"

class RealtimeClient;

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

/// Ends a search of the realtime service: a room that the search is in, or that still answers it, is left. It never
/// times a search out.
class RealtimeMatcher final : public Matcher {
public:
    explicit RealtimeMatcher(RealtimeClient& realtimeClient) : realtimeClient(realtimeClient) {}

protected:
    void OnTimeout() override {}
    void OnAbort() override;

private:
    RealtimeClient& realtimeClient;
};
