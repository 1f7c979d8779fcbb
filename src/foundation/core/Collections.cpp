/*
 * Builds integer ranges and repairs stored positions after a removal.
 */
#include "foundation/core/Collections.h"

#include <numeric>

namespace Core {

std::vector<int> Count(int from, int to) {
    std::vector<int> numbers(static_cast<std::size_t>(std::abs(to - from)) + 1);
    std::iota(numbers.begin(), numbers.end(), std::min(from, to));
    return numbers;
}

// With `index` 2, the positions 0, 2, 3 become 0, -1, 2.
void ReduceIndexes(std::vector<int>& list, int index) {
    for (int& position : list) {
        if (position >= index) {
            position = position == index ? -1 : position - 1;
        }
    }
}

}  // namespace Core
