#pragma once

#include <cstdlib>
#include <string>

/// How many rounds a repeating test makes: a few by default, and ULVARO_SOAK of them when scripts/soak sets that.
inline int SoakRounds(int usually) {
    const char* const asked = std::getenv("ULVARO_SOAK");
    return asked != nullptr ? std::stoi(asked) : usually;
}
