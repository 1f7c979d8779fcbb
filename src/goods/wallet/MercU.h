#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Ref.h"

/// The list operations of inventories. Each keeps the first list's order and duplicates.
namespace Mercantile::MercU {

template <class T>
bool Contains(const std::vector<T>& list, const T& element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

template <class T>
std::vector<T> Exclude(std::vector<T> first, const std::vector<T>& second) {
    std::erase_if(first, [&](const T& element) { return Contains(second, element); });
    return first;
}

template <class T>
std::vector<T> Intersect(std::vector<T> first, const std::vector<T>& second) {
    std::erase_if(first, [&](const T& element) { return !Contains(second, element); });
    return first;
}

template <class T>
std::vector<T> Union(std::vector<T> first, const std::vector<T>& second) {
    for (const T& element : second) {
        if (!Contains(first, element)) {
            first.push_back(element);
        }
    }
    return first;
}

/// Empty references stay empty; an object of another class throws `std::bad_cast`.
template <class T, class From>
std::vector<Engine::Ref<T>> CastArray(const std::vector<Engine::Ref<From>>& objects) {
    std::vector<Engine::Ref<T>> cast;
    for (const Engine::Ref<From>& object : objects) {
        cast.emplace_back(object ? &dynamic_cast<T&>(*object) : nullptr);
    }
    return cast;
}

/// Tags are plain English words, compared without regard to letter case.
inline bool IsSameTag(std::string_view first, std::string_view second) {
    return std::ranges::equal(first, second,
                              [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

}  // namespace Mercantile::MercU
