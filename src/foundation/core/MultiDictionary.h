#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Core {

template <class TKey, class TValue>
struct Pair {
    bool operator==(const Pair&) const = default;

    TKey key{};
    TValue value{};
};

/// A box around one value, for those who must share it.
template <class T>
struct Mutable {
    T value{};
};

/// Maps each key to a list of values, and drops a key whose list has emptied. Keys need only `==`, and keep the order
/// in which they were added; lookups are linear, so it suits a handful of them.
template <class TKey, class TValue>
class MultiDictionary {
public:
    using List = std::vector<TValue>;
    using Entry = Pair<TKey, List>;

    /// The key's own list, valid until a key is added or dropped. Throws for an absent key.
    List& operator[](const TKey& key) { return dictionary.at(IndexOf(key)).value; }
    const List& operator[](const TKey& key) const { return dictionary.at(IndexOf(key)).value; }

    auto begin() const { return dictionary.begin(); }
    auto end() const { return dictionary.end(); }

    std::vector<TKey> Keys() const { return Collect(&Entry::key); }
    std::vector<List> Values() const { return Collect(&Entry::value); }

    List AllValues() const {
        List all;
        for (const Entry& entry : dictionary) {
            all.insert(all.end(), entry.value.begin(), entry.value.end());
        }
        return all;
    }

    int Count() const { return static_cast<int>(dictionary.size()); }
    int PairCount() const { return static_cast<int>(AllValues().size()); }
    bool ContainsKey(const TKey& key) const { return IndexOf(key) < dictionary.size(); }

    /// Counts through all values, key by key. Gives a pair of defaults past the end.
    Pair<TKey, TValue> GetPairAt(int index) const {
        for (const auto& [key, list] : dictionary) {
            for (const TValue& value : list) {
                if (index-- == 0) {
                    return {key, value};
                }
            }
        }
        return {};
    }

    void Clear() { dictionary.clear(); }

    void AddTo(const TKey& key, TValue value) {
        const std::size_t index = IndexOf(key);
        if (index == dictionary.size()) {
            dictionary.push_back({key, {}});
        }
        dictionary[index].value.push_back(std::move(value));
    }

    void AddTo(const TKey& key, List values) {
        for (TValue& value : values) {
            AddTo(key, std::move(value));
        }
    }

    void AddUniqueTo(const TKey& key, TValue value) {
        if (!ContainsKey(key) || std::count((*this)[key].begin(), (*this)[key].end(), value) == 0) {
            AddTo(key, std::move(value));
        }
    }

    void AddRange(const MultiDictionary& other) {
        for (const auto& [key, list] : other) {
            AddTo(key, list);
        }
    }

    /// Removes the value's first occurrence under the key, if there is one.
    void RemoveFrom(const TKey& key, const TValue& value) {
        if (ContainsKey(key)) {
            RemoveFirst((*this)[key], value);
            DropEmptyLists();
        }
    }

    /// Ignores an absent key, but throws for an index outside a present key's list.
    void RemoveFromAt(const TKey& key, int index) {
        if (ContainsKey(key)) {
            List& list = (*this)[key];
            if (index < 0 || index >= static_cast<int>(list.size())) {
                throw std::out_of_range("The key has no value at that index");
            }
            list.erase(list.begin() + index);
            DropEmptyLists();
        }
    }

    /// Removes the value's first occurrence under every key.
    void RemoveFromAll(TValue value) {
        for (Entry& entry : dictionary) {
            RemoveFirst(entry.value, value);
        }
        DropEmptyLists();
    }

private:
    static void RemoveFirst(List& list, const TValue& value) {
        if (const auto place = std::find(list.begin(), list.end(), value); place != list.end()) {
            list.erase(place);
        }
    }

    std::size_t IndexOf(const TKey& key) const {
        const auto place = std::find_if(begin(), end(), [&](const Entry& entry) { return entry.key == key; });
        return static_cast<std::size_t>(place - begin());
    }

    template <class Member>
    std::vector<Member> Collect(Member Entry::*member) const {
        std::vector<Member> members;
        members.reserve(dictionary.size());
        for (const Entry& entry : dictionary) {
            members.push_back(entry.*member);
        }
        return members;
    }

    void DropEmptyLists() {
        std::erase_if(dictionary, [](const Entry& entry) { return entry.value.empty(); });
    }

    std::vector<Entry> dictionary;
};

}  // namespace Core
