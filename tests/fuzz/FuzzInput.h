#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// Hands each line of the input that is not empty to `each`, in order.
template <class Each>
void ForEachLine(std::string_view input, Each each) {
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (!line.empty())
            each(line);
    }
}

/// A fuzzer's way in for two targets: the first byte picks `parsers` (even) or `frames` (odd), which take the rest.
inline int PickTarget(const std::uint8_t* data, std::size_t size, void (*parsers)(std::string_view),
                      void (*frames)(std::string_view)) {
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        parsers(input);
    else
        frames(input);
    return 0;
}
