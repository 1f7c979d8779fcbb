/*
 * Implements access to fields and methods through descriptions, and the building of those
 * descriptions. Reading and writing a field both go through `Open`, which yields either the member
 * itself or a copy made by the getter, and `Commit` finishes a write. A `Type` keeps its own
 * members last in its lists, after the inherited ones, and lookups run backwards so that its own
 * are found first.
 */
#include "engine/reflection/Type.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/TypeName.h"
#include "engine/reflection/Value.h"

namespace Engine {

Box Field::Get(Value owner) const {
    Box scratch;
    Box copy(type());
    // The copy is separate from the owner, so later changes to either do not go through this box.
    copy.View().CopyFrom(Open(owner, scratch));
    return copy;
}

void Field::Set(Value owner, Value value) const {
    Box scratch;
    // For a property this runs the getter first, and the value it left in `scratch` is then
    // overwritten and handed to the setter.
    const Value opened = Open(owner, scratch);
    opened.CopyFrom(value);
    Commit(owner, opened);
}

Value Field::Open(Value owner, Box& scratch) const {
    // An inherited field works on the class that declared it, so the owner's address is taken as
    // that class.
    void* const address = owner.AddressAs(*declaringType);
    if (locate != nullptr) {
        return {type(), locate(*this, address)};
    }
    // A box of the right type is reused, so one `scratch` can serve many calls. The returned value
    // points into it and must not outlive it or its next use.
    if (!scratch || &scratch.View().GetType() != &type()) {
        scratch = Box(type());
    }
    read(*this, address, scratch.View().Address());
    return scratch.View();
}

void Field::Commit(Value owner, Value opened) const {
    if (!IsWritable()) {
        throw std::invalid_argument(Format("{}.{} is read-only", declaringType->name, name));
    }
    // A field with an address was already changed in place; only a property has something left to
    // pass on.
    if (write != nullptr) {
        write(*this, owner.AddressAs(*declaringType), opened.AddressAs(type()));
    }
}

Box Method::Call(Value owner, std::span<const Box> arguments) const {
    const auto fits = [](const Box& argument, TypeGetter parameter) {
        return argument && &argument.View().GetType() == &parameter();
    };
    // The count and the exact types must match: nothing is converted, and an empty box is refused.
    if (!std::ranges::equal(arguments, parameters, fits)) {
        throw std::invalid_argument(Format("wrong arguments for {}.{}", declaringType->name, name));
    }
    return invoke(*this, owner.AddressAs(*declaringType), arguments);
}

Type::Type(const std::type_info& id, void (*describe)(Type&))
    : id(&id), name(ShortNameOf(id)), fullName(FullNameOf(id)) {
    describe(*this);
}

Type::~Type() = default;

bool Type::IsA(const Type& other) const {
    return this == &other || std::ranges::any_of(bases, [&](const Base& base) { return base.type->IsA(other); });
}

bool Type::Matches(Object& object) const {
    return operations.fromObject != nullptr && operations.fromObject(object) != nullptr;
}

std::unique_ptr<Object> Type::MakeObject() const {
    // `Register` sets this only for classes that derive from `Object` and have a default
    // constructor.
    if (operations.makeObject == nullptr) {
        throw std::invalid_argument(fullName + " cannot be made by name");
    }
    return operations.makeObject();
}

const Field* Type::FindField(std::string_view fieldName) const {
    // Searching from the end lets a class's own field hide an inherited one of the same name.
    const auto found =
        std::find_if(fields.rbegin(), fields.rend(), [&](auto* field) { return field->name == fieldName; });
    return found == fields.rend() ? nullptr : *found;
}

const Method* Type::FindMethod(std::string_view methodName, std::size_t argumentCount) const {
    // Only the number of arguments tells overloads apart; among those with the same number, the
    // last in the list wins.
    const auto found = std::find_if(methods.rbegin(), methods.rend(), [&](const Method* method) {
        return method->name == methodName && method->parameters.size() == argumentCount;
    });
    return found == methods.rend() ? nullptr : *found;
}

void Type::AddBase(Base base) {
    // Skips a base that is already reached, whether directly or through another base.
    if (IsA(*base.type)) {
        return;
    }
    bases.push_back(base);
    const auto inherit = [](auto& all, std::size_t ownCount, const auto& inherited) {
        for (const auto* member : inherited) {
            if (std::ranges::find(all, member) == all.end()) {
                // Inserting ahead of the own members keeps them last: with own `a` and inherited
                // `p` and `q`, the list grows from a to p, a and then p, q, a. The check above
                // keeps a member shared by two bases from appearing twice.
                all.insert(all.end() - static_cast<std::ptrdiff_t>(ownCount), member);
            }
        }
    };
    inherit(fields, ownFields.size(), base.type->fields);
    inherit(methods, ownMethods.size(), base.type->methods);
}

Field& Type::AddField(std::string_view fieldName, TypeGetter fieldType) {
    // Each field has its own allocation, so pointers to it, including those in derived types,
    // survive the growth of `ownFields`.
    Field& field = *ownFields.emplace_back(std::make_unique<Field>());
    field.name = fieldName;
    field.declaringType = this;
    field.type = fieldType;
    fields.push_back(&field);
    return field;
}

Method& Type::AddMethod(std::string_view methodName) {
    Method& method = *ownMethods.emplace_back(std::make_unique<Method>());
    method.name = methodName;
    method.declaringType = this;
    methods.push_back(&method);
    return method;
}

}  // namespace Engine
