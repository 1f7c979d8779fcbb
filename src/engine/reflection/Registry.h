#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reflection/Forward.h"

/// Finds registered classes by name. `ULVARO_REGISTER` fills it while the program starts.
namespace Engine::Registry {

void Add(const Type& type);

/// The class with this full or short name, or null. Throws when a short name fits several.
const Type* Find(std::string_view name);

/// Throws when the class is not registered.
const Type& Get(const std::type_info& id);

/// Every registered class, by full name.
std::vector<const Type*> All();

}  // namespace Engine::Registry
