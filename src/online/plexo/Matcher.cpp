/*
 * Keeps at most one pending time-out for each matcher: starting another, stopping, aborting or
 * destroying it cancels the earlier one.
 */
#include "online/plexo/Matcher.h"

#include "online/plexo/RealtimeClient.h"

Matcher::~Matcher() {
    // The scheduled call captures `this`, so it must not outlive the matcher.
    StopTimeOut();
}

void Matcher::TimeoutIn(float seconds) {
    StopTimeOut();
    timeoutId = PlexoManager::SavedRun([this] { OnTimeout(); }, seconds);
}

void Matcher::StopTimeOut() {
    if (!timeoutId.empty())
        PlexoManager::Abort(timeoutId);
    timeoutId.clear();
}

void Matcher::Abort() {
    StopTimeOut();
    OnAbort();
}

void RealtimeMatcher::OnAbort() {
    realtimeClient.AbortFind();
}
