#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Core {

/// A value as text for the log: "[1,2,3]" for a sequence, the name for an object, "null" for none.
template <class T>
std::string PrintVal(const T& value) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(value);
    } else if constexpr (requires { value.begin(); }) {
        std::string text;
        const char* separator = "";
        for (const auto& element : value) {
            text += separator + PrintVal(element);
            separator = ",";
        }
        return "[" + text + "]";
    } else if constexpr (requires { value.second; }) {
        return Engine::Format("[{}, {}]", PrintVal(value.first), PrintVal(value.second));
    } else if constexpr (requires { value.XY(); }) {
        return Engine::Format("({}, {}, {})", value.x, value.y, value.z);
    } else if constexpr (requires { value.y; }) {
        return Engine::Format("({}, {})", value.x, value.y);
    } else if constexpr (requires { *value; }) {
        return value ? PrintVal(*value) : "null";
    } else if constexpr (requires { value.Name(); }) {
        return value.Name();
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<int>(value));
    } else {
        return Engine::Format("{}", value);
    }
}

template <class Sequence>
void Print(const Sequence& sequence) {
    Engine::Log::Info(PrintVal(sequence));
}

/// Folds the sequences from the left, logging each step. Gives an empty one when there are none.
template <class Sequence, class Combiner>
Sequence Combine(const std::vector<Sequence>& lists, Combiner combiner) {
    Sequence result = lists.empty() ? Sequence() : lists.front();
    for (std::size_t i = 1; i < lists.size(); ++i) {
        Engine::Log::Info("Combining " + PrintVal(result) + " and " + PrintVal(lists[i]));
        result = combiner(result, lists[i]);
    }
    return result;
}

}  // namespace Core
