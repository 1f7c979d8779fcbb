#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

/// A type's name as it is written in code, with its namespaces: "Tamsel::Book".
std::string FullNameOf(const std::type_info& type);

/// The same without namespaces or enclosing classes: "Book".
std::string ShortNameOf(const std::type_info& type);

}  // namespace Engine
