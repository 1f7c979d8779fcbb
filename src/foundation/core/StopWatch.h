#pragma once

namespace Core {

/// Writes lap times to the log, for a quick look at how long something takes.
class StopWatch {
public:
    static void Start();
    static void Lap();
};

}  // namespace Core
