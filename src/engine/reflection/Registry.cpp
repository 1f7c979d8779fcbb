/*
 * Keeps the registered descriptions in three tables: by full name, by short name and by type
 * identity. `Add` fills them together, `Find` and `All` read the names, and `Get` reads the
 * identity. The tables store pointers and views of the names, so a registered `Type` must stay
 * alive and in place.
 */
#include "engine/reflection/Registry.h"

#include <algorithm>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Format.h"
#include "engine/base/TypeName.h"
#include "engine/reflection/Type.h"

namespace Engine::Registry {
namespace {

struct Tables {
    std::multimap<std::string_view, const Type*> byFullName;
    std::multimap<std::string_view, const Type*> byShortName;
    std::unordered_map<std::type_index, const Type*> byId;
};

// Built on first use, because registration runs during static initialization, when a global in
// this file might not be constructed yet.
Tables& GetTables() {
    static Tables tables;
    return tables;
}

}  // namespace

void Add(const Type& type) {
    Tables& tables = GetTables();
    // The identity table decides whether a class is new, so adding one again leaves no duplicate
    // name that `Find` would take for an ambiguity.
    if (tables.byId.emplace(*type.id, &type).second) {
        tables.byFullName.emplace(type.fullName, &type);
        tables.byShortName.emplace(type.name, &type);
    }
}

const Type* Find(std::string_view name) {
    // Full names go first, and a match there ends the search, so a full name wins over an equal
    // short name of another class.
    for (const auto* table : {&GetTables().byFullName, &GetTables().byShortName}) {
        const auto [first, last] = table->equal_range(name);
        if (first == last) {
            continue;
        }
        if (const auto second = std::next(first); second != last) {
            throw std::invalid_argument(
                Format("'{}' may be {} or {}", name, first->second->fullName, second->second->fullName));
        }
        return first->second;
    }
    return nullptr;
}

const Type& Get(const std::type_info& id) {
    const auto entry = GetTables().byId.find(id);
    if (entry == GetTables().byId.end()) {
        throw std::logic_error(FullNameOf(id) + " is not registered");
    }
    return *entry->second;
}

std::vector<const Type*> All() {
    std::vector<const Type*> types;
    for (const auto& [name, type] : GetTables().byFullName) {
        types.push_back(type);
    }
    return types;
}

}  // namespace Engine::Registry
