/*
 * Finds text fields by reflection and later reaches them again by their recorded path.
 * `FindTextFields` walks the object and notes a path for each match, and `Edit` follows such a
 * path from the owner down. The title of the third entry in a list is the path field, index 2,
 * field.
 */
#include "foundation/localization/FieldHolder.h"

#include "engine/reflection/TypeOf.h"

namespace Redadaz {
namespace {

using Engine::Kind;
using Engine::Value;

// Looks through nested lists and optionals to what they hold in the end: a list of records may
// hold fields, a list of plain texts may not.
bool MayHoldFields(const Engine::Type& type) {
    const bool isContainer = type.kind == Kind::List || type.kind == Kind::Optional;
    return isContainer ? MayHoldFields(type.element()) : type.kind == Kind::Record;
}

void Follow(Value value, std::span<const FieldHolder::Step> path, const std::function<void(std::string&)>& edit) {
    if (path.empty()) {
        edit(value.As<std::string>());
    } else if (const Engine::Field* field = path.front().field) {
        Engine::Box scratch;
        const Value opened = field->Open(value, scratch);
        Follow(opened, path.subspan(1), edit);
        // Writes back only after the inner steps have edited `opened`, so changes travel from the
        // text outwards. `scratch` must live until then, as the opened value may lie in it.
        field->Commit(value, opened);
    } else if (path.front().index < value.Size()) {
        Follow(value.At(path.front().index), path.subspan(1), edit);
    }
}

/// Goes through one object, keeping the path to where it is.
struct FieldWalk {
    // Expects a record, or a container that `MayHoldFields` accepted. Each push onto `here.path`
    // is matched by a pop, so the path is always that of the current value.
    void Enter(Value value) {
        if (value.GetKind() != Kind::Record) {
            for (std::size_t i = 0; i < value.Size(); ++i) {
                here.path.push_back({.index = i});
                Enter(value.At(i));
                here.path.pop_back();
            }
            return;
        }
        for (const Engine::Field* field : value.GetType().fields) {
            if (!field->IsPublic() || !field->IsCopied()) {
                continue;
            }
            here.path.push_back({field});
            if (field->type().kind == Kind::Text && wanted(*field)) {
                found.AddTo(field, here);
            } else if (Engine::Box scratch; MayHoldFields(field->type())) {
                // Opened only for reading, so nothing is committed.
                Enter(field->Open(value, scratch));
            }
            here.path.pop_back();
        }
    }

    // A reference, so the walk must not outlive the caller's function.
    const std::function<bool(const Engine::Field&)>& wanted;
    FieldHolder here;
    FieldMap found;
};

}  // namespace

void FieldHolder::Edit(const std::function<void(std::string&)>& edit) const {
    if (owner) {
        Follow(Value::Of(*owner), path, edit);
    }
}

FieldMap FindTextFields(Engine::Object& owner, const std::function<bool(const Engine::Field&)>& wanted) {
    FieldWalk walk{wanted, {owner}};
    walk.Enter(Value::Of(owner));
    return std::move(walk.found);
}

}  // namespace Redadaz
