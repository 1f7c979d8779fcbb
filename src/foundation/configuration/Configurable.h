#pragma once

#include "foundation/configuration/ValueConfigurationItem.h"

namespace Fodrel {

/// A field whose value depends on the build configuration, written as `[data/configuration/values, ID]`.
struct Configurable {
    static void Describe(Engine::TypeBuilder<Configurable>& type);

    AnyValue GetValue() const { return valueConfigurationItem->GetValue(id); }

    /// An enum is stored as its number. Gives the default of `T` when there is no value, and throws
    /// `std::bad_variant_access` for one of another type.
    template <class T>
    T GetValue() const {
        const AnyValue value = GetValue();
        using Stored = std::conditional_t<std::is_enum_v<T>, int, T>;
        return std::holds_alternative<std::monostate>(value) ? T{} : static_cast<T>(std::get<Stored>(value));
    }

    operator int() const { return GetValue<int>(); }
    operator std::string() const { return GetValue<std::string>(); }

    Engine::Ref<ValueConfigurationItem> valueConfigurationItem;
    std::string id;
};

/// Attribute of a `Configurable` field that names the type it expects.
struct ConfigurableTypeAttribute {
    const Engine::Type* type = nullptr;
};

}  // namespace Fodrel
