#pragma once

#include <cstddef>

/// How many times this thread has called `operator new` since the program began.
std::size_t AllocationCount();
