#pragma once

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

// Everyday operations on lists. Those that give an element throw `std::out_of_range` when there is none.
namespace Core {

/// An argument that is converted to the list's element type, so that an object may be passed for a `Ref`.
template <class T>
using Element = std::type_identity_t<T>;

/// The place of the first equal element, or -1.
template <class List>
int IndexOf(const List& list, const typename List::value_type& element) {
    const auto place = std::find(list.begin(), list.end(), element);
    return place == list.end() ? -1 : static_cast<int>(place - list.begin());
}

template <class List>
bool Contains(const List& list, const typename List::value_type& element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

template <class T>
void AddUnique(std::vector<T>& list, const Element<T>& item) {
    if (!Contains(list, item)) {
        list.push_back(item);
    }
}

/// Removes the first equal element, if there is one.
template <class T>
void TryRemove(std::vector<T>& list, const Element<T>& item) {
    if (const int index = IndexOf(list, item); index >= 0) {
        list.erase(list.begin() + index);
    }
}

template <class T>
void SetContains(std::vector<T>& list, const Element<T>& element, bool contains) {
    contains ? AddUnique(list, element) : TryRemove(list, element);
}

template <class List>
bool CanHaveIndex(const List& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

template <class List>
bool IsEmpty(const List& list) {
    return list.empty();
}

template <class List>
bool IsNotEmpty(const List& list) {
    return !list.empty();
}

template <class T>
bool IsFirstElement(const std::vector<T>& list, const Element<T>& element) {
    return !list.empty() && list.front() == element;
}

template <class T>
bool IsLastElement(const std::vector<T>& list, const Element<T>& element) {
    return !list.empty() && list.back() == element;
}

template <class T>
T LastElement(const std::vector<T>& list) {
    return list.at(list.size() - 1);
}

/// The first element follows one that is not in the list.
template <class T>
T GetElementAfter(const std::vector<T>& list, const Element<T>& element) {
    const int next = IndexOf(list, element) + 1;
    return list.at(static_cast<std::size_t>(next));
}

template <class T>
T GetElementBefore(const std::vector<T>& list, const Element<T>& element) {
    return list.at(static_cast<std::size_t>(IndexOf(list, element) - 1));
}

template <class Sequence>
auto ToList(const Sequence& sequence) {
    return std::vector(std::begin(sequence), std::end(sequence));
}

/// One list after the other, duplicates and all.
template <class T>
std::vector<T> Union(std::vector<T> list1, const std::vector<T>& list2) {
    list1.insert(list1.end(), list2.begin(), list2.end());
    return list1;
}

template <class T>
std::vector<T> PackInArray(T firstElement) {
    return {std::move(firstElement)};
}

template <class T>
std::vector<T> PackInArrayWith(const Element<T>& firstElement, const std::vector<T>& withElements) {
    return Union(PackInArray(firstElement), withElements);
}

/// Converts numbers, or references to a `Ref` of another class. Throws for an object that is not of that class.
template <class T, class From>
std::vector<T> CastArray(const std::vector<From>& elements) {
    std::vector<T> cast;
    for (const From& element : elements) {
        if constexpr (std::is_arithmetic_v<From>) {
            cast.push_back(static_cast<T>(element));
        } else {
            cast.push_back(element ? T(dynamic_cast<decltype(*T())>(*element)) : T());
        }
    }
    return cast;
}

/// The distinct elements of `list1` that are not in `list2`.
template <class T>
std::vector<T> Exclude(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::vector<T> kept;
    for (const T& element : list1) {
        if (!Contains(list2, element)) {
            AddUnique(kept, element);
        }
    }
    return kept;
}

/// The distinct elements other than this one.
template <class T>
std::vector<T> Without(const std::vector<T>& list, const Element<T>& element) {
    return Exclude(list, PackInArray(element));
}

/// The elements of `list1` that are in `list2`, duplicates and all.
template <class T>
std::vector<T> Intersect(std::vector<T> list1, const std::vector<T>& list2) {
    std::erase_if(list1, [&](const T& element) { return !Contains(list2, element); });
    return list1;
}

/// Every integer from the smaller bound to the larger, both included.
std::vector<int> Count(int from, int to);

/// Keeps a list of positions right after the element at `index` was removed; that position itself becomes -1.
void ReduceIndexes(std::vector<int>& list, int index);

}  // namespace Core

/// The game's own variants, which treat duplicates differently.
namespace U {

/// All of `list1`, then what is new in `list2`.
template <class T>
std::vector<T> Union(std::vector<T> list1, const std::vector<T>& list2) {
    for (const T& element : list2) {
        Core::AddUnique(list1, element);
    }
    return list1;
}

/// The elements of `list1` that are not in `list2`, duplicates and all.
template <class T>
std::vector<T> Exclude(std::vector<T> list1, const std::vector<T>& list2) {
    std::erase_if(list1, [&](const T& element) { return Core::Contains(list2, element); });
    return list1;
}

}  // namespace U
