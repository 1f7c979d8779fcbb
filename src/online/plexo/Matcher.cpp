#include "online/plexo/Matcher.h"

#include "foundation/core/Timer.h"
#include "online/plexo/RealtimeClient.h"

Matcher::~Matcher() {
    StopTimeOut();
}

void Matcher::TimeoutIn(float seconds) {
    StopTimeOut();
    timeoutId = Core::Timer::SavedRun([this] { OnTimeout(); }, seconds);
}

void Matcher::StopTimeOut() {
    Core::Timer::Abort(timeoutId);
    timeoutId.clear();
}

void Matcher::Abort() {
    StopTimeOut();
    OnAbort();
}

void RealtimeMatcher::OnAbort() {
    realtimeClient.AbortFind();
}
