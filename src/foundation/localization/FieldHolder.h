#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reflection/Object.h"
#include "foundation/core/MultiDictionary.h"

namespace Engine {
struct Field;
}

namespace Redadaz {

/// Where one text field lies: in a component or asset, at the end of a path through its records and lists. It holds no
/// address, so it stays safe when a list moves or shrinks.
struct FieldHolder {
    /// A field, or without one an index into a list.
    struct Step {
        bool operator==(const Step&) const = default;

        const Engine::Field* field = nullptr;
        std::size_t index = 0;
    };

    /// Lets `edit` read and change the text. Does nothing when the text is no longer there.
    void Edit(const std::function<void(std::string&)>& edit) const;

    bool operator==(const FieldHolder&) const = default;

    Engine::Ref<Engine::Object> owner;
    std::vector<Step> path;
};

using FieldMap = Core::MultiDictionary<const Engine::Field*, FieldHolder>;

/// The public text fields that `wanted` accepts, in the object and in the records and lists that it holds. References
/// and arrays are not entered.
FieldMap FindTextFields(Engine::Object& owner, const std::function<bool(const Engine::Field&)>& wanted);

}  // namespace Redadaz
