/*
 * Keeps a dictionary in two parallel vectors, where a key and its value share one index. `Add` and
 * `Remove` must change both vectors together, and lookups search the keys from the front, so their
 * cost grows with the size.
 */
#pragma once

#include "foundation/core/Collections.h"

namespace Core {

/// A small dictionary held as parallel lists of keys and values, in the order the keys were last set.
template <class TKey, class TValue>
class Dictum {
public:
    int Count() const { return static_cast<int>(keys.size()); }
    const std::vector<TKey>& Keys() const { return keys; }
    const std::vector<TValue>& Values() const { return values; }
    bool ContainsKey(const TKey& key) const { return Contains(keys, key); }
    bool ContainsValue(const TValue& value) const { return Contains(values, value); }

    const TValue& operator[](const TKey& key) const { return Get(key); }

    // The reference points into `values`, so a later `Add` or `Remove` can invalidate it.
    const TValue& Get(const TKey& key) const {
        if (!ContainsKey(key)) {
            throw std::out_of_range("Key is not registered in Dictum");
        }
        return values[static_cast<std::size_t>(IndexOf(keys, key))];
    }

    void Add(TKey key, TValue value) {
        // Removing the old entry first keeps keys unique and moves a key that is set again to the
        // end.
        if (ContainsKey(key)) {
            Remove(key);
        }
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }

    void Remove(const TKey& key) {
        const int index = IndexOf(keys, key);
        if (index < 0) {
            throw std::out_of_range("Key not found");
        }
        keys.erase(keys.begin() + index);
        values.erase(values.begin() + index);
    }

private:
    std::vector<TKey> keys;
    std::vector<TValue> values;
};

}  // namespace Core
