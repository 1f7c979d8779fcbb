#pragma once

#include <functional>

#include "engine/reflection/Type.h"

namespace Engine {

template <class T>
const Type& TypeOf();

/// A view of a value of any described type. Like a pointer it owns nothing and must not outlive what it views.
/// An operation that does not suit the value's kind, or a value that does not fit, throws `std::invalid_argument`.
class Value {
public:
    /// Chooses what a copied reference points to.
    using Remap = std::function<Object*(Object*)>;

    Value(const Type& type, void* address) : type(&type), address(address) {}

    /// Views an object as its exact class, and anything else as a `T`.
    template <class T>
    static Value Of(T& value) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return OfObject(value);
        } else {
            return {TypeOf<std::remove_const_t<T>>(), const_cast<std::remove_const_t<T>*>(&value)};
        }
    }

    const Type& GetType() const { return *type; }
    Kind GetKind() const { return type->kind; }
    void* Address() const { return address; }
    /// The address of the value's `base` part.
    void* AddressAs(const Type& base) const;

    template <class T>
    T& As() const {
        return *static_cast<T*>(AddressAs(TypeOf<T>()));
    }

    /// For integers, bools and enums.
    std::int64_t GetInteger() const;
    void SetInteger(std::int64_t value) const;
    /// For reals.
    double GetReal() const;
    void SetReal(double value) const;
    /// For references.
    Object* GetObject() const;
    void SetObject(Object* object) const;

    /// For lists, arrays, dictionaries, and optionals, which hold no element or one.
    std::size_t Size() const;
    Value At(std::size_t index) const;
    /// Replaces the elements by `count` new ones. An array keeps its own, and a dictionary can only be emptied.
    void Reset(std::size_t count) const;
    /// For dictionaries. `Insert` gives the key's element, made if need be.
    Value KeyAt(std::size_t index) const;
    Value Insert(Value key) const;

    /// Reads a number, bool, text, enumerator (flags joined by "|") or a record that has a text form.
    void Parse(std::string_view text) const;
    /// A form for people to read.
    std::string ToText() const;

    /// A deep copy from a value of the same type. It leaves out transient fields and whatever is not described.
    void CopyFrom(Value source, const Remap& remap = {}) const;

private:
    static Value OfObject(const Object& object);

    const Type* type;
    void* address;
};

/// Owns a value of any type. Copies of a box share that value.
class Box {
public:
    Box() = default;
    /// Holds a value as its type makes it by default.
    explicit Box(const Type& type);

    template <class T>
    static Box Of(T value) {
        Box box;
        box.type = &TypeOf<T>();
        box.storage = std::make_shared<T>(std::move(value));
        return box;
    }

    explicit operator bool() const { return storage != nullptr; }
    Value View() const;

    template <class T>
    T& As() const {
        return View().As<T>();
    }

private:
    const Type* type = nullptr;
    std::shared_ptr<void> storage;
};

/// Reads a `T` as `Value::Parse` does.
template <class T>
T Parse(std::string_view text) {
    T value{};
    Value::Of(value).Parse(text);
    return value;
}

}  // namespace Engine
