#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Server {

/// The server's wall clock in milliseconds since 1970, which a test may fix.
class Clock {
public:
    std::int64_t Now() const {
        if (fixed)
            return *fixed;
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void Fix(std::int64_t milliseconds) { fixed = milliseconds; }

private:
    std::optional<std::int64_t> fixed;
};

}  // namespace Server
