#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <typeinfo>

#include "engine/base/Tracked.h"

namespace Engine {

/// Thrown when an empty `Ref` is followed.
class EmptyReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace Detail {
[[noreturn]] void ThrowEmptyReference(const std::type_info& reference);
}

/// A weak, checked reference: empty once its target is destroyed, and throwing when followed while empty.
///
/// `T` may be only declared, and may be an interface so long as the object behind it is `Tracked`. All empty
/// references are equal.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(U* target) : target(target) {
        if (target != nullptr) {
            lifetime = dynamic_cast<const Tracked&>(*target).GetLifetime();
        }
    }

    template <class U>
    requires std::is_polymorphic_v<U> && std::convertible_to<U*, T*> Ref(U& target) : Ref(&target) {}

    template <class U>
    requires(!std::same_as<U, T>) && std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : target(other.Get()),
    lifetime(other.lifetime) {}

    /// The target, or null. The pointer must not outlive the call that asked for it.
    T* Get() const { return lifetime.IsAlive() ? target : nullptr; }

    explicit operator bool() const { return lifetime.IsAlive(); }
    T& operator*() const { return *operator->(); }

    T* operator->() const {
        if (!lifetime.IsAlive()) {
            Detail::ThrowEmptyReference(typeid(Ref));
        }
        return target;
    }

    /// The same object as a `U`, or empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return *this ? lifetime == other.lifetime : !other;
    }

    template <class U>
    bool operator==(const U* other) const {
        return Get() == other;
    }

    bool operator==(std::nullptr_t) const { return !*this; }

private:
    template <class>
    friend class Ref;

    T* target = nullptr;
    Lifetime lifetime;
};

template <class T>
Ref(T*) -> Ref<T>;
template <class T>
requires std::is_polymorphic_v<T> Ref(T&)
->Ref<T>;

}  // namespace Engine
