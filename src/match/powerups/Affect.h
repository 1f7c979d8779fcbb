#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

/// Changes a value on its way to whoever uses it. The value's owner keeps a `Set` and passes the plain value through
/// it; others add a modifier while their effect lasts, and keep it in order to remove it again.
template <class T>
struct Affect {
    enum class Type { Override, Add, Multiply };
    static constexpr Type Override = Type::Override;
    static constexpr Type Add = Type::Add;
    static constexpr Type Multiply = Type::Multiply;
    using Handle = std::shared_ptr<const Affect>;

    struct InvalidAffectOperationException : std::logic_error {
        using std::logic_error::logic_error;
    };

    /// Modifiers, applied in the order they were added.
    class Set {
    public:
        void AddAffect(Handle affect) { affects.push_back(std::move(affect)); }
        /// Removes the first entry of that very modifier, if there is one.
        void RemoveAffect(const Handle& affect) {
            if (const auto entry = std::ranges::find(affects, affect); entry != affects.end()) {
                affects.erase(entry);
            }
        }
        void Clear() { affects.clear(); }
        bool HasAffects() const { return !affects.empty(); }

        T Pass(T plain) const {
            for (const Handle& affect : affects) {
                plain = affect->Pass(plain);
            }
            return plain;
        }

    private:
        std::vector<Handle> affects;
    };

    static Handle Create(T value, Type operation) { return std::make_shared<Affect>(Affect{operation, value}); }

    /// Adding to or multiplying what is not a number gives nothing.
    T Pass([[maybe_unused]] T running) const {
        if constexpr (std::is_arithmetic_v<T>) {
            return operation == Override ? value : (operation == Add ? running + value : running * value);
        } else {
            return operation == Override ? value : T{};
        }
    }

    Type operation;
    T value;
};
