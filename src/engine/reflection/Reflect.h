#pragma once

// All that a source file needs to describe its classes. Headers include Forward.h instead.

#include <utility>

#include "engine/reflection/Registry.h"
#include "engine/reflection/TypeOf.h"

namespace Engine {
namespace Detail {

/// How a parameter or result of type `P` travels in a box.
template <class P, class Bare = std::remove_cvref_t<P>>
struct Boxing {
    using Stored = std::conditional_t<std::is_same_v<Bare, std::string_view>, std::string, Bare>;
    static Stored& Unpack(Stored& stored) { return stored; }
};

template <class P, class Bare>
requires std::is_polymorphic_v<Bare> && std::is_reference_v<P> &&
    (std::is_base_of_v<Object, Bare> || std::is_abstract_v<Bare>)struct Boxing<P, Bare> {
    using Stored = Ref<std::remove_reference_t<P>>;
    static P Unpack(Stored& stored) { return *stored; }
};

template <class P, class Target>
struct Boxing<P, Target*> {
    using Stored = Ref<Target>;
    static Target* Unpack(Stored& stored) { return stored.Get(); }
};

template <class P>
using Boxed = typename Boxing<P>::Stored;

template <class T, class Function, class Result, class... Parameters>
Box Invoke(const Method& method, void* owner, std::span<const Box> arguments) {
    const auto call = [&]<std::size_t... I>(std::index_sequence<I...>)->Result {
        return (static_cast<T*>(owner)->*method.pointer.As<Function>())(
            Boxing<Parameters>::Unpack(arguments[I].template As<Boxed<Parameters>>())...);
    };
    if constexpr (std::is_void_v<Result>) {
        call(std::index_sequence_for<Parameters...>());
        return {};
    } else {
        return Box::Of(Boxed<Result>(call(std::index_sequence_for<Parameters...>())));
    }
}

template <class T>
bool Register() {
    static_assert(DescribedClass<T>, "A registered class needs a Describe of its own, if only to name its base");
    auto& type = const_cast<Type&>(TypeOf<T>());
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
        type.operations.makeObject = [] { return std::unique_ptr<Object>(new T()); };
    }
    Registry::Add(type);
    return true;
}

}  // namespace Detail

/// What a class's `Describe` writes to. The arguments after a member are its attributes.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(Type& type) : type(type) {}

    /// Names a base class or an interface, and takes over its fields and methods.
    template <class B>
    TypeBuilder& Base() {
        type.AddBase({&TypeOf<B>(), [](void* derived) -> void* { return static_cast<B*>(static_cast<T*>(derived)); }});
        return *this;
    }

    template <class M, class Owner, class... Attributes>
    TypeBuilder& Field(std::string_view name, M Owner::*member, Attributes... attributes) {
        Engine::Field& field = Mark(type.AddField(name, &TypeOf<M>), member, attributes...);
        field.locate = [](const Engine::Field& self, void* owner) -> void* {
            return &(static_cast<T*>(owner)->*self.pointer.As<M Owner::*>());
        };
        return *this;
    }

    /// A field that is read and written through methods; `setter` is `nullptr` for a read-only one. Content and cloning
    /// call the setter before the object's first hook, in no fixed order among objects.
    template <class Getter, class Setter, class... Attributes>
    TypeBuilder& Property(std::string_view name, Getter getter, Setter setter, Attributes... attributes) {
        using V = Detail::Boxed<std::invoke_result_t<Getter, T&>>;
        Engine::Field& field = Mark(type.AddField(name, &TypeOf<V>), getter, attributes...);
        field.read = [](const Engine::Field& self, void* owner, void* value) {
            *static_cast<V*>(value) = (static_cast<T*>(owner)->*self.pointer.As<Getter>())();
        };
        if constexpr (!std::is_null_pointer_v<Setter>) {
            field.setter = Member::Pointer::Of(setter);
            field.write = [](const Engine::Field& self, void* owner, const void* value) {
                (static_cast<T*>(owner)->*self.setter.As<Setter>())(*static_cast<const V*>(value));
            };
        }
        return *this;
    }

    /// Choose among overloads with `Engine::Overload<int>(&T::Name)`.
    template <class Result, class Owner, class... Parameters, class... Attributes>
    TypeBuilder& Method(std::string_view name, Result (Owner::*method)(Parameters...), Attributes... attributes) {
        return AddMethod<Result, Parameters...>(name, method, attributes...);
    }

    template <class Result, class Owner, class... Parameters, class... Attributes>
    TypeBuilder& Method(std::string_view name, Result (Owner::*method)(Parameters...) const, Attributes... attributes) {
        return AddMethod<Result, Parameters...>(name, method, attributes...);
    }

    /// Lets content give the record as one word. The parser throws for a text that it cannot read.
    TypeBuilder& FromText(T (*parser)(std::string_view)) {
        type.operations.parser = reinterpret_cast<void (*)()>(parser);
        type.operations.fromText = [](const Type& self, void* value, std::string_view text) {
            *static_cast<T*>(value) = reinterpret_cast<T (*)(std::string_view)>(self.operations.parser)(text);
        };
        return *this;
    }

private:
    template <class M, class Pointer, class... Attributes>
    static M& Mark(M& member, Pointer pointer, const Attributes&... attributes) {
        member.pointer = Member::Pointer::Of(pointer);
        (member.attributes.emplace_back(attributes), ...);
        return member;
    }

    template <class Result, class... Parameters, class Function, class... Attributes>
    TypeBuilder& AddMethod(std::string_view name, Function function, const Attributes&... attributes) {
        Engine::Method& method = Mark(type.AddMethod(name), function, attributes...);
        (method.parameters.push_back(&TypeOf<Detail::Boxed<Parameters>>), ...);
        method.invoke = &Detail::Invoke<T, Function, Result, Parameters...>;
        return *this;
    }

    Type& type;
};

/// What an enum's `Describe` writes to.
template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(Type& type) : type(type) {}

    EnumBuilder& Value(std::string_view name, E value) {
        type.enumerators.push_back({std::string(name), static_cast<std::int64_t>(value)});
        return *this;
    }

    /// Names the enumerators 0, 1, 2 and so on.
    EnumBuilder& Names(std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) {
            Value(name, static_cast<E>(type.enumerators.size()));
        }
        return *this;
    }

    /// Lets values be combined.
    EnumBuilder& Flags() {
        type.isFlags = true;
        return *this;
    }

private:
    Type& type;
};

/// The overload of a method that takes these parameters.
template <class... Parameters>
inline constexpr auto Overload =
    []<class Result, class Owner>(Result (Owner::*method)(Parameters...)) { return method; };

}  // namespace Engine

#define ULVARO_JOIN_(a, b) a##b
#define ULVARO_JOIN(a, b) ULVARO_JOIN_(a, b)

/// Lets content name the class, and clones copy it. Goes beside the class's `Describe`.
#define ULVARO_REGISTER(...) \
    [[maybe_unused]] static const bool ULVARO_JOIN(registered, __COUNTER__) = ::Engine::Detail::Register<__VA_ARGS__>()
