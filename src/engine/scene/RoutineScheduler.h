#pragma once

#include <vector>

#include "engine/scene/Routine.h"

namespace Engine {

class Component;

/// Owns every started routine, and resumes those that are due in the order they were started.
class RoutineScheduler {
public:
    enum class Moment { Frame, FixedStep, EndOfFrame };

    /// Runs the routine up to its first wait.
    RoutineHandle Start(const Component& owner, Routine routine);
    void StopAll(const Component& owner);
    void Resume(Moment moment);

private:
    static void Advance(RunningRoutine& running);

    std::vector<std::shared_ptr<RunningRoutine>> routines;
};

}  // namespace Engine
