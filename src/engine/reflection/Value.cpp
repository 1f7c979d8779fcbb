/*
 * Carries out the operations of `Value` and `Box` through the function pointers stored in the
 * type. The accessors check with `Require` that the operation suits the kind, so a mismatch throws
 * instead of calling a null pointer. `CopyFrom` is built on those accessors and goes down through
 * records and containers until it reaches single values.
 */
#include "engine/reflection/Value.h"

#include "engine/base/Format.h"

namespace Engine {
namespace {

// Searches the bases depth first. The address is converted at each step because a base may lie at
// another offset within the derived object. Null means that there is no such base, so the address
// passed in must not be null.
void* FindBase(const Type& type, void* address, const Type& wanted) {
    if (&type == &wanted) {
        return address;
    }
    for (const Type::Base& base : type.bases) {
        if (void* found = FindBase(*base.type, base.convert(address), wanted)) {
            return found;
        }
    }
    return nullptr;
}

// Takes a function pointer or a plain condition. It gives back what it tested, so a checked
// pointer can be called in the same expression.
template <class Operation>
Operation Require(Operation operation, const Type& type, std::string_view what) {
    if (!operation) {
        throw std::invalid_argument(Format("{} is not {}", type.name, what));
    }
    return operation;
}

}  // namespace

Value Value::OfObject(const Object& object) {
    // Casting to `void*` dynamically gives the start of the whole object, which is the address
    // that fits its exact class from `GetType`. The `Object` part may lie elsewhere in it.
    return {object.GetType(), const_cast<void*>(dynamic_cast<const void*>(&object))};
}

void* Value::AddressAs(const Type& base) const {
    void* const found = FindBase(*type, address, base);
    if (found == nullptr) {
        throw std::invalid_argument(Format("{} is not a {}", type->name, base.name));
    }
    return found;
}

std::int64_t Value::GetInteger() const {
    return Require(type->operations.getInteger, *type, "an integer")(address);
}

void Value::SetInteger(std::int64_t value) const {
    if (!Require(type->operations.setInteger, *type, "an integer")(address, value)) {
        throw std::invalid_argument(Format("{} does not fit {}", value, type->name));
    }
}

double Value::GetReal() const {
    Require(GetKind() == Kind::Real, *type, "a real number");
    // Float and double share one kind, so the type id decides how many bytes are read.
    return *type->id == typeid(float) ? *static_cast<float*>(address) : *static_cast<double*>(address);
}

void Value::SetReal(double value) const {
    Require(GetKind() == Kind::Real, *type, "a real number");
    if (*type->id == typeid(float)) {
        *static_cast<float*>(address) = static_cast<float>(value);
    } else {
        *static_cast<double*>(address) = value;
    }
}

Object* Value::GetObject() const {
    return Require(type->operations.getObject, *type, "a reference")(address);
}

void Value::SetObject(Object* object) const {
    if (!Require(type->operations.setObject, *type, "a reference")(address, object)) {
        // The object cannot be null here, since `setObject` accepts null. The reference has
        // already been cleared when this throws.
        throw std::invalid_argument(Format("'{}' is not a {}", object->Name(), type->element().name));
    }
}

std::size_t Value::Size() const {
    return Require(type->operations.size, *type, "a container")(address);
}

Value Value::At(std::size_t index) const {
    // `Size` throws for a value that is no container, and the index test covers the unchecked
    // `at`. Index 0 of an empty optional is refused here.
    Require(index < Size(), *type, "that long");
    return {type->element(), type->operations.at(address, index)};
}

void Value::Reset(std::size_t count) const {
    Require(type->operations.resize, *type, "a container")(address, count);
}

Value Value::KeyAt(std::size_t index) const {
    Require(GetKind() == Kind::Dictionary && index < Size(), *type, "a dictionary that long");
    return {type->key(), const_cast<void*>(type->operations.keyAt(address, index))};
}

Value Value::Insert(Value key) const {
    const auto insert = Require(type->operations.insert, *type, "a dictionary");
    return {type->element(), insert(address, key.AddressAs(type->key()))};
}

void Value::CopyFrom(Value source, const Remap& remap) const {
    // The source may be of a derived record. From here on it is viewed as this type's part, so
    // both sides have the same fields.
    source = {*type, source.AddressAs(*type)};
    // Without this a list copied onto itself would be emptied by `Reset` before it was read.
    if (source.address == address) {
        return;
    }
    switch (GetKind()) {
        case Kind::Opaque: break;
        case Kind::Bool:
        case Kind::Integer:
        case Kind::Enum: SetInteger(source.GetInteger()); break;
        case Kind::Real: SetReal(source.GetReal()); break;
        case Kind::Text: *static_cast<std::string*>(address) = *static_cast<std::string*>(source.address); break;
        // The remap is also called for a null reference, so it has to accept null.
        case Kind::Reference: SetObject(remap ? remap(source.GetObject()) : source.GetObject()); break;
        case Kind::Record:
            for (const Field* field : type->fields) {
                if (field->IsCopied()) {
                    Box fromScratch;
                    Box toScratch;
                    // For a property both values are read into scratch boxes, the source is copied
                    // over the target's, and `Commit` passes the result to the setter. Two boxes
                    // are needed because both values are in use at once.
                    const Value opened = field->Open(*this, toScratch);
                    opened.CopyFrom(field->Open(source, fromScratch), remap);
                    field->Commit(*this, opened);
                }
            }
            break;
        case Kind::Optional:
        case Kind::List:
        case Kind::Array:
            // Fresh elements give an owning pointer an object of its own, which keeps the copy
            // deep. An array ignores the count and overwrites its elements in place.
            Reset(source.Size());
            for (std::size_t i = 0; i < Size(); ++i) {
                At(i).CopyFrom(source.At(i), remap);
            }
            break;
        case Kind::Dictionary:
            Reset(0);
            for (std::size_t i = 0; i < source.Size(); ++i) {
                // The key has to go in first, because the element to copy into exists only after
                // that.
                Insert(source.KeyAt(i)).CopyFrom(source.At(i), remap);
            }
            break;
    }
}

Box::Box(const Type& type) : type(&type), storage(Require(type.operations.make, type, "a value that can be made")()) {}

Value Box::View() const {
    if (!storage) {
        throw std::invalid_argument("the box is empty");
    }
    return {*type, storage.get()};
}

}  // namespace Engine
