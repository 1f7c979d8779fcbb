/*
 * Works out what an automator yields at a given level, and numbers a series of assets by their
 * place in the list. The `Describe` functions expose these records to reflection, including
 * `Automation`, which ties field paths to an `AutomatorObject`.
 */
#include "foundation/core/Automation.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"

namespace Core {

ULVARO_REGISTER(AutomatorObject);

void Describe(Engine::EnumBuilder<AutomatorObject::Automator::Type>& type) {
    type.Names({"Values", "Objects"});
}

void AutomatorObject::Automator::ObjectsList::Describe(Engine::TypeBuilder<ObjectsList>& type) {
    type.Field("objects", &ObjectsList::objects);
}

void AutomatorObject::Automator::Describe(Engine::TypeBuilder<Automator>& builder) {
    builder.Field("name", &Automator::name)
        .Field("type", &Automator::type)
        .Field("values", &Automator::values)
        .Field("objects", &Automator::objects);
}

// Level 3 reads index 2 of the objects, or scales the number to 2 and drops any fraction. Level 0
// becomes index -1, which `CanHaveIndex` rejects.
std::variant<Engine::Ref<Engine::Object>, int> AutomatorObject::Automator::GetAutomatedValue(int level) const {
    const int index = level - 1;
    if (type == Type::Values) {
        return static_cast<int>(values.ScaleTo(static_cast<float>(index)));
    }
    if (type == Type::Objects && CanHaveIndex(objects.objects, index)) {
        return objects.objects[static_cast<std::size_t>(index)];
    }
    // An empty initializer picks the variant's first alternative, so the caller gets an empty
    // reference and not the number 0.
    return {};
}

void AutomatorObject::Automatable::Describe(Engine::TypeBuilder<Automatable>& type) {
    type.Field("value", &Automatable::value).Field("automatable", &Automatable::automatable);
}

// Builds a fresh entry and ignores this one's fields; its `value` stays 0 until `WhenLoaded`
// numbers the list.
AutomatorObject::Automatable AutomatorObject::Automatable::OnCastToList(Engine::Ref<Engine::Object> element) const {
    Automatable entry;
    entry.automatable = element.As<Engine::Asset>();
    return entry;
}

void AutomatorObject::Describe(Engine::TypeBuilder<AutomatorObject>& type) {
    type.Field("automators", &AutomatorObject::automators).Field("automatables", &AutomatorObject::automatables);
}

// Overwrites the stored numbers, so after a reordering the levels follow the list again at the
// next load.
void AutomatorObject::WhenLoaded() {
    int level = 0;
    for (Automatable& entry : automatables) {
        entry.value = ++level;
    }
}

void Automation::Field::Describe(Engine::TypeBuilder<Field>& type) {
    type.Field("propertyPath", &Field::propertyPath).Field("automate", &Field::automate);
}

void Automation::Describe(Engine::TypeBuilder<Automation>& type) {
    type.Field("automatorObject", &Automation::automatorObject).Field("fields", &Automation::fields);
}

}  // namespace Core
