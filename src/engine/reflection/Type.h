#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/Object.h"

namespace Engine {

class Box;
class Value;

/// How a type is read and written. Nodes, components and assets are records too; an `Opaque` type has no description.
enum class Kind { Opaque, Bool, Integer, Real, Text, Enum, Reference, Record, Optional, List, Array, Dictionary };

/// Attribute of a field that saves leave out.
struct Unsaved {};
/// Attribute of a field that is run-time state, or another view of other fields: copies and saves leave it out.
struct Transient {};
/// Attribute of a field that does not count as public.
struct NonPublic {};
/// Attribute of a number field that content may not set below `least`.
struct AtLeast {
    double least = 0;
};
/// Attribute of a number field that content must set above zero.
struct AboveZero {};

/// Types may refer to each other in a ring, so one names another by the function that yields it.
using TypeGetter = const Type& (*)();

/// What fields and methods have in common. An attribute is a value of any copyable type.
struct Member {
    /// A pointer to a member of any type.
    struct Pointer {
        template <class P>
        static Pointer Of(P pointer) {
            static_assert(sizeof(P) <= sizeof(Pointer));
            Pointer stored;
            std::memcpy(stored.bytes.data(), &pointer, sizeof(P));
            return stored;
        }

        template <class P>
        P As() const {
            P pointer;
            std::memcpy(&pointer, bytes.data(), sizeof(P));
            return pointer;
        }

        std::array<char, 2 * sizeof(void*)> bytes{};
    };

    /// The first attribute of type `A`, or null.
    template <class A>
    const A* Attribute() const {
        for (const std::any& attribute : attributes) {
            if (const A* found = std::any_cast<A>(&attribute)) {
                return found;
            }
        }
        return nullptr;
    }

    std::string name;
    const Type* declaringType = nullptr;
    std::vector<std::any> attributes;
    Pointer pointer;
};

/// A data member, or a property with a getter and perhaps a setter. `owner` may be of any class derived from the
/// declaring one.
struct Field : Member {
    bool IsPublic() const { return Attribute<NonPublic>() == nullptr; }
    bool IsWritable() const { return locate != nullptr || write != nullptr; }
    bool IsCopied() const { return IsWritable() && Attribute<Transient>() == nullptr; }
    bool IsSaved() const { return IsCopied() && Attribute<Unsaved>() == nullptr; }

    /// A copy of the field's value.
    Box Get(Value owner) const;
    void Set(Value owner, Value value) const;

    /// The value to read or change: a data member itself, or a property's value read into `scratch`. A scratch box that
    /// is used again for the same field allocates nothing.
    Value Open(Value owner, Box& scratch) const;
    /// Makes changes to an opened value count, which for a property means calling its setter.
    void Commit(Value owner, Value opened) const;

    TypeGetter type = nullptr;
    Pointer setter;
    void* (*locate)(const Field&, void* owner) = nullptr;
    void (*read)(const Field&, void* owner, void* value) = nullptr;
    void (*write)(const Field&, void* owner, const void* value) = nullptr;
};

/// A method that can be called by name. An object parameter is boxed as a `Ref`, and any text as a `std::string`.
struct Method : Member {
    /// Gives an empty box for a method without a result. Throws unless the arguments have the parameters' types.
    Box Call(Value owner, std::span<const Box> arguments = {}) const;

    std::vector<TypeGetter> parameters;
    Box (*invoke)(const Method&, void* owner, std::span<const Box> arguments) = nullptr;
};

/// The description of one C++ type, made by `TypeOf`. Its values are handled through `Value`.
struct Type {
    struct Base {
        const Type* type;
        void* (*convert)(void* derived);
    };

    struct Enumerator {
        std::string name;
        std::int64_t value;
    };

    /// Only those that suit the type's kind are set.
    struct Operations {
        std::shared_ptr<void> (*make)() = nullptr;
        std::unique_ptr<Object> (*makeObject)() = nullptr;
        void* (*fromObject)(Object&) = nullptr;
        std::int64_t (*getInteger)(const void*) = nullptr;
        bool (*setInteger)(void*, std::int64_t) = nullptr;
        Object* (*getObject)(const void*) = nullptr;
        bool (*setObject)(void*, Object*) = nullptr;
        std::size_t (*size)(const void*) = nullptr;
        void (*resize)(void*, std::size_t) = nullptr;
        void* (*at)(void*, std::size_t) = nullptr;
        const void* (*keyAt)(const void*, std::size_t) = nullptr;
        void* (*insert)(void*, const void* key) = nullptr;
        void (*fromText)(const Type&, void*, std::string_view) = nullptr;
        void (*parser)() = nullptr;
    };

    Type(const std::type_info& id, void (*describe)(Type&));
    ~Type();
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    /// True for the type itself and for its described bases and interfaces.
    bool IsA(const Type& other) const;
    /// Whether the object is of this class or interface, or of one derived from it.
    bool Matches(Object& object) const;
    /// A new component or asset. Throws for a class that is abstract or not registered.
    std::unique_ptr<Object> MakeObject() const;

    const Field* FindField(std::string_view fieldName) const;
    /// The overload that takes this many arguments, from the most derived class that has one; or null.
    const Method* FindMethod(std::string_view methodName, std::size_t argumentCount) const;

    void AddBase(Base base);
    Field& AddField(std::string_view fieldName, TypeGetter fieldType);
    Method& AddMethod(std::string_view methodName);

    const std::type_info* id;
    std::string name;
    std::string fullName;
    Kind kind = Kind::Opaque;
    std::vector<Base> bases;
    /// Inherited ones first, then the type's own in declared order.
    std::vector<const Field*> fields;
    std::vector<const Method*> methods;
    std::vector<Enumerator> enumerators;
    bool isFlags = false;
    /// What a reference points to, or what an optional, list, array or dictionary holds.
    TypeGetter element = nullptr;
    TypeGetter key = nullptr;
    Operations operations;

private:
    std::vector<std::unique_ptr<Field>> ownFields;
    std::vector<std::unique_ptr<Method>> ownMethods;
};

}  // namespace Engine
