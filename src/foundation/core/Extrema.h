#pragma once

#include <functional>

// Searches for the element with the most extreme value. `action`, a closure or a member pointer, gives an element's
// value. Ties go to the earlier element.
namespace Core {

/// What a search found; all defaults for an empty list.
template <class T>
struct Extrema {
    T item{};
    int index = 0;
    float value = 0;
};

/// `isMoreValid(candidate, best)` says whether one value replaces another.
template <class List, class Action, class IsMoreValid>
auto ExtremeOf(const List& list, Action action, IsMoreValid isMoreValid) {
    Extrema<typename List::value_type> best;
    int index = 0;
    for (const auto& element : list) {
        const auto value = static_cast<float>(std::invoke(action, element));
        if (index == 0 || isMoreValid(value, best.value)) {
            best = {element, index, value};
        }
        ++index;
    }
    return best;
}

template <class List, class Action>
auto MaxOf(const List& list, Action action) {
    return ExtremeOf(list, action, std::greater<>());
}

template <class List, class Action>
auto MinOf(const List& list, Action action) {
    return ExtremeOf(list, action, std::less<>());
}

/// The element whose value has the smallest closeness that is not negative; the last element when there is none.
template <class List, class Action, class ClosenessFactor>
auto ClosestExtremeOf(const List& list, Action action, ClosenessFactor closenessFactor) {
    return ExtremeOf(list, action, [&](float candidate, float best) {
        const float closeness = closenessFactor(candidate);
        const float bestCloseness = closenessFactor(best);
        return bestCloseness < 0 || (closeness >= 0 && closeness < bestCloseness);
    });
}

/// The largest that is not above `value`, or else the last.
template <class List, class Action>
auto BaseOf(const List& list, Action action, float value) {
    return ClosestExtremeOf(list, action, [value](float own) { return value - own; });
}

/// The smallest that is not below `value`, or else the last.
template <class List, class Action>
auto CeilOf(const List& list, Action action, float value) {
    return ClosestExtremeOf(list, action, [value](float own) { return own - value; });
}

}  // namespace Core
