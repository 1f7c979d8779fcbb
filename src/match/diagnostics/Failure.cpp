/*
 * Runs a check at intervals counted down on fixed steps, and numbers actions by their place in a
 * configured list of names for the reports.
 */
#include "match/diagnostics/Failure.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"

void Failure::EachFixedStep() {
    // The counter begins at 0, so the first step checks at once. With an interval of 0.05 and
    // steps of 0.02 it then falls to 0.03, 0.01 and -0.01, and the fourth step checks again.
    if (counter <= 0) {
        CounterDone();
    } else {
        counter -= Engine::Time::Delta();
    }
}

void Failure::CounterDone() {
    counter = CheckInterval();
    CheckFailure();
}

void Failure::LogFailure(const std::string& description) const {
    Engine::Log::Info("Logged " + FailureName() + " " + description);
    if (auto* reporter = Engine::Provided<FailureReporter>()) {
        reporter->ReportError("Failure", description, FailureName());
    }
}

ULVARO_REGISTER(FailureDetection);

void FailureDetection::Describe(Engine::TypeBuilder<FailureDetection>& type) {
    type.Field("moves", &FailureDetection::moves);
}

int FailureDetection::GetMoveIndex(Engine::Ref<PlayerAction> playerAction) const {
    if (!playerAction) {
        return -1;
    }
    // The position in the list is the number reported, so reordering `moves` changes what the
    // numbers in a report mean.
    const auto listed = std::ranges::find(moves, playerAction->Name());
    if (listed == moves.end()) {
        throw FailureDetectionMoveNotFound("Move Not Found");
    }
    return static_cast<int>(listed - moves.begin());
}
