/*
 * Turns mangled type names into readable ones with the C++ ABI's demangler, and cuts off the
 * scopes for the short form.
 */
#include "engine/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string FullNameOf(const std::type_info& type) {
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : type.name();
}

std::string ShortNameOf(const std::type_info& type) {
    const std::string name = FullNameOf(type);
    // Searches back from the first '<', so scopes inside template arguments are passed over:
    // "A::B<C::D>" gives "B<C::D>".
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace Engine
