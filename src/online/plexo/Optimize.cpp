/*
 * Turns the field names of a record type into short keys and back. Lookup and DeLookup both read
 * the table from GetLookup, which fills one table per type under a mutex, so the two directions
 * agree. Shorten works on all names of a type together, because a key depends on what the other
 * fields are called; adding or renaming one field can change the keys of others.
 */
#include "online/plexo/Optimize.h"

#include <algorithm>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <unordered_map>

#include "engine/reflection/Type.h"
#include "online/plexo/SelfSerializer.h"

namespace {

/// A word boundary falls only at a name's start, since names hold letters, digits and '_'.
const std::regex& Pattern(int index) {
    // Compiled once, on first use. The index must be 0 to 3, and the order matters, since Shorten
    // starts at 0 and goes on only for collisions.
    static const std::regex patterns[] = {
        std::regex(R"(\b[a-z]|[A-Z]|[0-9])"),
        std::regex(R"(\b[a-z]|[A-Z]|[0-9]|.$)"),
        std::regex(R"(\b[a-z]|[^a^e^i^o^u]|[A-Z]|[0-9])"),
        std::regex("."),
    };
    return patterns[index];
}

struct Tables {
    std::mutex mutex;
    std::unordered_map<const Engine::Type*, std::map<std::string, std::string, std::less<>>> byType;
};

Tables& GetTables() {
    static Tables tables;
    return tables;
}

}  // namespace

std::string OptimizerBase::ApplyPattern(int index, const std::string& name) {
    std::string key;
    for (auto match = std::sregex_iterator(name.begin(), name.end(), Pattern(index)); match != std::sregex_iterator();
         ++match) {
        key += match->str();
    }
    return key;
}

std::map<std::string, std::string, std::less<>> OptimizerBase::Shorten(const std::vector<std::string>& names) {
    std::map<std::string, std::string, std::less<>> keys;
    for (const std::string& name : names)
        keys[name];
    std::vector<std::string> colliding = names;
    for (int pattern = 0; pattern < 4 && !colliding.empty(); ++pattern) {
        // "playerId" and "playerIndex" both give "pI" under pattern 0, then "pId" and "pIx" under
        // pattern 1, which also takes the last character.
        for (const std::string& name : colliding)
            keys[name] = ApplyPattern(pattern, name);
        colliding.clear();
        // All names are compared again, not only those just rekeyed, because a new key can equal
        // one settled in an earlier round.
        for (const auto& [name, key] : keys) {
            const bool shared = std::ranges::any_of(
                keys, [&](const auto& other) { return other.first != name && other.second == key; });
            if (shared)
                colliding.push_back(name);
        }
    }
    return keys;
}

const std::map<std::string, std::string, std::less<>>& OptimizerBase::GetLookup(const Engine::Type& type) {
    Tables& tables = GetTables();
    const std::scoped_lock lock(tables.mutex);
    auto found = tables.byType.find(&type);
    if (found == tables.byType.end()) {
        std::vector<std::string> names;
        for (const Engine::Field* field : SelfSerializer::GetFieldInfos(type))
            names.push_back(field->name);
        found = tables.byType.emplace(&type, Shorten(names)).first;
    }
    // The reference outlives the lock: entries are neither changed nor erased once added, and a
    // rehash of an unordered_map leaves references to its elements valid.
    return found->second;
}

std::string OptimizerBase::Lookup(const Engine::Type& type, std::string_view field) {
    const auto& keys = GetLookup(type);
    const auto found = keys.find(field);
    if (found == keys.end())
        throw std::out_of_range("No field " + std::string(field) + " in " + type.name);
    return found->second;
}

std::string OptimizerBase::DeLookup(const Engine::Type& type, std::string_view key) {
    const auto& keys = GetLookup(type);
    for (const Engine::Field* field : SelfSerializer::GetFieldInfos(type)) {
        // The find needs no check, because the table was built from this same field list.
        if (keys.find(field->name)->second == key)
            return field->name;
    }
    throw std::out_of_range("Optimizer could not find field " + std::string(key));
}
