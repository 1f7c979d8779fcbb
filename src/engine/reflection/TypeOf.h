/*
 * Works out at compile time how a C++ type is read and written, and fills in the function pointers
 * through which `Value` handles it. `TypeOf` keeps one static `Type` for each `T` and hands it
 * `DescribeType<T>`, which tests the type's traits in a fixed order and passes most kinds on to a
 * helper. The stored functions cast a `void*` back to `T`, so they must be given the address of a
 * real `T`. Element and key types are stored as the address of `TypeOf<...>` and not as the result
 * of a call, so types that contain each other can be described.
 */
#pragma once

#include <iterator>
#include <optional>

#include "engine/reflection/Value.h"

namespace Engine {
namespace Detail {

// Works only for templates whose parameters are all types. `std::array` has a size among its
// parameters, so it cannot be tested for here and is recognised by its members instead.
template <class T, template <class...> class Template>
inline constexpr bool kIsInstance = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsInstance<Template<Args...>, Template> = true;

template <class T>
concept DescribedClass = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
};

template <class T>
void DescribeInteger(Type& type) {
    type.operations.getInteger = [](const void* value) {
        return static_cast<std::int64_t>(*static_cast<const T*>(value));
    };
    type.operations.setInteger = [](void* value, std::int64_t integer) {
        // A number fits if it survives the trip through `T` and back. For an 8-bit unsigned type
        // 300 becomes 44, so nothing is written and the result is false. For a bool 2 comes back
        // as 1, so just 0 and 1 fit.
        const bool fits = static_cast<std::int64_t>(static_cast<T>(integer)) == integer;
        if (fits) {
            *static_cast<T*>(value) = static_cast<T>(integer);
        }
        return fits;
    };
}

// The null pointer argument is there so that `T` can be deduced from `Ref<T>`. `T` may be const,
// but the element type is always the one without const.
template <class T>
void DescribeReference(Type& type, Ref<T>* /*deduced*/) {
    using Target = std::remove_const_t<T>;
    type.element = &TypeOf<Target>;
    type.operations.getObject = [](const void* value) {
        // The cast is dynamic because the target may be an interface that does not itself derive
        // from `Object`. A null reference gives null.
        return dynamic_cast<Object*>(const_cast<Target*>(static_cast<const Ref<T>*>(value)->Get()));
    };
    type.operations.setObject = [](void* value, Object* object) {
        // An object of the wrong class casts to null, so the old target is already lost when false
        // is returned. A null object clears the reference too, but counts as success.
        T* const target = dynamic_cast<T*>(object);
        *static_cast<Ref<T>*>(value) = target;
        return target != nullptr || object == nullptr;
    };
}

template <class T>
void DescribeOptional(Type& type) {
    using Element = std::remove_reference_t<decltype(*std::declval<T&>())>;
    type.element = &TypeOf<Element>;
    type.operations.size = [](const void* value) -> std::size_t { return *static_cast<const T*>(value) ? 1 : 0; };
    // Dereferences without a check, so it may be called only while the size is 1. `Value::At`
    // tests the index first.
    type.operations.at = [](void* value, std::size_t) -> void* { return &**static_cast<T*>(value); };
    type.operations.resize = [](void* value, std::size_t count) {
        T& optional = *static_cast<T*>(value);
        if (count == 0) {
            optional.reset();
        } else if constexpr (kIsInstance<T, std::optional>) {
            optional.emplace();
        } else {
            // Makes a new element and lets go of the old one, so other holders of a
            // `std::shared_ptr` keep theirs unchanged. The unique pointer converts to a shared
            // one, which lets this line serve both.
            optional = std::make_unique<Element>();
        }
    };
}

template <class T>
void DescribeContainer(Type& type) {
    type.operations.size = [](const void* value) { return static_cast<const T*>(value)->size(); };
    if constexpr (requires { typename T::mapped_type; }) {
        type.kind = Kind::Dictionary;
        type.key = &TypeOf<typename T::key_type>;
        type.element = &TypeOf<typename T::mapped_type>;
        // The count is ignored because elements cannot be made without keys. They are added
        // through `insert`.
        type.operations.resize = [](void* value, std::size_t) { static_cast<T*>(value)->clear(); };
        type.operations.at = [](void* value, std::size_t index) -> void* {
            // Steps from the beginning, in the container's own order. An index therefore means the
            // same entry here and in `keyAt` only as long as the dictionary does not change in
            // between.
            return &std::next(static_cast<T*>(value)->begin(), static_cast<std::ptrdiff_t>(index))->second;
        };
        type.operations.keyAt = [](const void* value, std::size_t index) -> const void* {
            return &std::next(static_cast<const T*>(value)->begin(), static_cast<std::ptrdiff_t>(index))->first;
        };
        type.operations.insert = [](void* value, const void* key) -> void* {
            // A key that is already there gives its present element, and a new key gets an element
            // made by default.
            return &(*static_cast<T*>(value))[*static_cast<const typename T::key_type*>(key)];
        };
    } else {
        // A sequence without `clear`, such as `std::array`, has a fixed size. It becomes an
        // `Array`, and its `resize` does nothing.
        constexpr bool kGrows = requires(T & list) {
            list.clear();
        };
        type.kind = kGrows ? Kind::List : Kind::Array;
        type.element = &TypeOf<typename T::value_type>;
        type.operations.at = [](void* value, std::size_t index) -> void* { return &(*static_cast<T*>(value))[index]; };
        type.operations.resize = []([[maybe_unused]] void* value, [[maybe_unused]] std::size_t count) {
            // The parentheses matter: for a vector of integers `T(3)` is three zeros, while `T{3}`
            // would be a single element of value 3.
            if constexpr (kGrows) {
                *static_cast<T*>(value) = T(count);
            }
        };
    }
}

template <class T>
void DescribeClass(Type& type) {
    if constexpr (std::is_polymorphic_v<T>) {
        type.operations.fromObject = [](Object& object) -> void* { return dynamic_cast<T*>(&object); };
    }
    if constexpr (DescribedClass<T>) {
        type.kind = Kind::Record;
        TypeBuilder<T> builder(type);
        T::Describe(builder);
    }
    // Every component and asset has its root's fields, whether or not it names that base.
    if constexpr (requires { typename T::RootClass; }) {
        // The root is left out because as its own base it would make `FindBase` call itself
        // without end.
        if constexpr (!std::is_same_v<T, typename T::RootClass>) {
            TypeBuilder<T>(type).template Base<typename T::RootClass>();
        }
    }
}

template <class T>
void DescribeType(Type& type) {
    // Classes derived from `Object` get no `make` here, so this step does not let a `Box` create
    // them.
    if constexpr (std::conjunction_v<std::negation<std::is_base_of<Object, T>>, std::is_default_constructible<T>>) {
        type.operations.make = [] {
            return std::shared_ptr<void>(
                new T(), +[](void* value) { delete static_cast<T*>(value); });
        };
    }
    // The order of the tests counts. Bool is an integral type too, and `std::string` has
    // iterators, so it has to be caught before the containers. A class with its own `Describe`
    // stays a record even if it has iterators, and a class without one ends in `DescribeClass` and
    // stays `Opaque`.
    if constexpr (std::is_integral_v<T>) {
        type.kind = std::is_same_v<T, bool> ? Kind::Bool : Kind::Integer;
        DescribeInteger<T>(type);
    } else if constexpr (std::is_enum_v<T>) {
        type.kind = Kind::Enum;
        DescribeInteger<T>(type);
        EnumBuilder<T> builder(type);
        Describe(builder);
    } else if constexpr (std::is_floating_point_v<T>) {
        type.kind = Kind::Real;
    } else if constexpr (std::is_same_v<T, std::string>) {
        type.kind = Kind::Text;
    } else if constexpr (kIsInstance<T, Ref>) {
        type.kind = Kind::Reference;
        DescribeReference(type, static_cast<T*>(nullptr));
    } else if constexpr (kIsInstance<T, std::optional> || kIsInstance<T, std::shared_ptr> ||
                         kIsInstance<T, std::unique_ptr>) {
        type.kind = Kind::Optional;
        DescribeOptional<T>(type);
    } else if constexpr (!DescribedClass<T> && requires { typename T::const_iterator; }) {
        DescribeContainer<T>(type);
    } else {
        DescribeClass<T>(type);
    }
}

}  // namespace Detail

/// The description of `T`. Numbers, `std::string`, `Ref`, `std::optional`, the owning pointers (optional records with
/// a stable address) and the standard containers have one already. A class gives its own in a static `Describe`, and an
/// enum in a free `Describe` beside it.
template <class T>
const Type& TypeOf() {
    // Being one object per `T`, a type can be compared by address, as `FindBase` does.
    static Type type(typeid(T), &Detail::DescribeType<T>);
    return type;
}

}  // namespace Engine
