#pragma once

#include <string>

#include "engine/reflection/Forward.h"

namespace Rudivuz {

/// A field that the remote configuration may override. Its own value counts while the service has none that can be
/// read as a `T`, which is one of the four types below.
template <class T>
struct ConfigurableValue {
    static void Describe(Engine::TypeBuilder<ConfigurableValue>& type);
    /// The remote key: the last name of the path.
    static std::string GetId(const std::string& configurable);

    T GetValue() const;
    operator T() const { return GetValue(); }
    T GetFromString(const std::string& text) const;
    /// The local value, whatever the service says.
    std::string ToString() const;

    T value{};
    /// The value's path in the catalogue, as "GROUP/NAME" or "NAME".
    std::string configurable;
};

using ConfigurableBool = ConfigurableValue<bool>;
using ConfigurableFloat = ConfigurableValue<float>;
using ConfigurableInt = ConfigurableValue<int>;
using ConfigurableString = ConfigurableValue<std::string>;

}  // namespace Rudivuz
