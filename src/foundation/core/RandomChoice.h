#pragma once

#include <string>

#include "engine/base/Random.h"
#include "foundation/core/Collections.h"

// Picks and chances, drawn from the game's one random source.
namespace Core {

/// Throws for an empty list.
template <class T>
T ChooseOne(const std::vector<T>& list) {
    return list.at(static_cast<std::size_t>(Engine::Random::Integer(0, static_cast<int>(list.size()))));
}

/// Gives the default value for an empty list.
template <class T>
T Random(const std::vector<T>& list) {
    return list.empty() ? T{} : ChooseOne(list);
}

/// One of the distinct elements that are not excluded.
template <class T>
T Random(const std::vector<T>& list, const std::vector<T>& exclusion) {
    return Random(Exclude(list, exclusion));
}

template <class T>
T Random(const std::vector<T>& list, const Element<T>& exclusion) {
    return Random(Without(list, exclusion));
}

/// `amount` picks, or without `repeat` as many as there are distinct elements if those are fewer.
template <class T>
std::vector<T> Random(const std::vector<T>& list, int amount, bool repeat) {
    std::vector<T> picks;
    for (int i = 0; i < amount; ++i) {
        if (repeat) {
            picks.push_back(Random(list));
        } else if (const std::vector<T> left = Exclude(list, picks); !left.empty()) {
            picks.push_back(ChooseOne(left));
        }
    }
    return picks;
}

/// Not a fair shuffle: an element is never put back last, so two elements always change places.
template <class T>
void Shuffle(std::vector<T>& list) {
    for (const T& element : std::vector<T>(list)) {
        TryRemove(list, element);
        list.insert(list.begin() + Engine::Random::Integer(0, static_cast<int>(list.size())), element);
    }
}

/// Always true for a chance of 1.
bool Roll(float chance);

/// Digits, capitals and small letters, each kind equally likely. For identifiers, not for secrets.
std::string RandomString(int length);

}  // namespace Core

namespace U {

/// Never true for a chance of 0.
bool Roll(float chance);

}  // namespace U
