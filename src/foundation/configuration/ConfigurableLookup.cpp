/*
 * Holds a tree of groups with typed settings, whose defaults are kept as text, and lists or finds
 * them. `GetIds` by type reads what `UpdateIds` last stored, so `UpdateIds` has to run again after
 * the settings change. The other queries walk the groups at each call.
 */
#include "foundation/configuration/ConfigurableLookup.h"

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "foundation/configuration/ConfigurableValue.h"
#include "foundation/core/Collections.h"

namespace Rudivuz {
namespace {

using Lookup = ConfigurableLookup;

// A type's place here is its number in `ConfigurableType`, and is used both ways: `typeid(float)`,
// at 1, becomes the enumerator numbered 1. A change of order has to be made in both.
const std::array kTypes{&typeid(bool), &typeid(float), &typeid(int), &typeid(std::string)};

}  // namespace

ULVARO_REGISTER(ConfigurableLookup);

void Describe(Engine::EnumBuilder<Lookup::ConfigurableType>& type) {
    type.Names({"Bool", "Float", "Int", "String"});
}

void Lookup::Configurable::Describe(Engine::TypeBuilder<Configurable>& type) {
    type.Field("name", &Configurable::name)
        .Field("id", &Configurable::id)
        .Field("defaultValue", &Configurable::defaultValue)
        .Field("configurableType", &Configurable::configurableType)
        .Field("description", &Configurable::description);
}

const std::type_info& Lookup::Configurable::GetConfigurableType(ConfigurableType type) {
    // `at` throws `std::out_of_range` for a number past the table's end.
    return *kTypes.at(static_cast<std::size_t>(type));
}

Lookup::ConfigurableType Lookup::Configurable::GetConfigurableTypeFromType(const std::type_info& type) {
    const auto match = std::ranges::find_if(kTypes, [&](const std::type_info* known) { return *known == type; });
    // A type that isn't in the table, such as `double`, counts as `Bool`.
    return match != kTypes.end() ? static_cast<ConfigurableType>(match - kTypes.begin()) : ConfigurableType::Bool;
}

void Lookup::Configurable::FromConfigurableType(const Typed& value) {
    // The number 5 is stored as "5". `configurableType` stays as it was, and it alone decides how
    // `ToConfigurableType` reads the text back.
    defaultValue = std::visit([](const auto& held) { return Engine::Format("{}", held); }, value);
}

Lookup::Configurable::Typed Lookup::Configurable::ToConfigurableType() const {
    switch (configurableType) {
        case ConfigurableType::Bool: return ConfigurableBool().GetFromString(defaultValue);
        case ConfigurableType::Float: return ConfigurableFloat().GetFromString(defaultValue);
        case ConfigurableType::Int: return ConfigurableInt().GetFromString(defaultValue);
        case ConfigurableType::String: break;
    }
    // Text needs no parsing. A type number outside the enum also ends here and is given as text.
    return defaultValue;
}

void Lookup::ConfigurableGroup::Describe(Engine::TypeBuilder<ConfigurableGroup>& type) {
    type.Field("name", &ConfigurableGroup::name)
        .Field("parent", &ConfigurableGroup::parent)
        .Field("configurableGroups", &ConfigurableGroup::configurableGroups)
        .Field("configurables", &ConfigurableGroup::configurables)
        .Field("unfolded", &ConfigurableGroup::unfolded);
}

std::vector<Lookup::ConfigurablePair> Lookup::ConfigurableGroup::GetIds() const {
    std::vector<ConfigurablePair> pairs;
    pairs.reserve(configurables.size());
    for (const Configurable& entry : configurables) {
        // A setting `speed` in a group `car` gives `car/speed`. Names of groups further up aren't
        // added.
        pairs.push_back({name + "/" + entry.name, entry.configurableType});
    }
    return pairs;
}

std::vector<Lookup::ConfigurableGroup> Lookup::ConfigurableGroup::GetAllSubConfigurableGroups() const {
    // Starts with this group itself, so a group without children gives one entry. The entries are
    // copies, and the recursion reaches every depth.
    std::vector<ConfigurableGroup> groups{*this};
    for (const ConfigurableGroup& group : configurableGroups) {
        groups = Core::Union(std::move(groups), group.GetAllSubConfigurableGroups());
    }
    return groups;
}

void Lookup::Describe(Engine::TypeBuilder<Lookup>& type) {
    type.Field("configurables", &Lookup::configurables);
}

std::vector<Lookup::ConfigurablePair> Lookup::GetConfigurablePairs() const {
    std::vector<ConfigurablePair> pairs;
    // Takes the groups directly below the root. Settings of the root itself follow under their
    // bare names.
    for (const ConfigurableGroup& group : configurables.configurableGroups) {
        pairs = Core::Union(std::move(pairs), group.GetIds());
    }
    for (const Configurable& entry : configurables.configurables) {
        pairs.push_back({entry.name, entry.configurableType});
    }
    return pairs;
}

void Lookup::UpdateIds() {
    // Without this, a second run would add the names to those of the first.
    ids.Clear();
    for (const auto& [id, type] : GetConfigurablePairs()) {
        ids.AddTo(type, id);
    }
}

std::vector<std::string> Lookup::GetIds(ConfigurableType type) const {
    return ids.ContainsKey(type) ? ids[type] : std::vector<std::string>();
}

std::vector<Lookup::Configurable> Lookup::GetAllConfigurables() const {
    std::vector<Configurable> all;
    // The root is among these groups, so settings that lie outside any named group are included.
    for (const ConfigurableGroup& group : configurables.GetAllSubConfigurableGroups()) {
        all = Core::Union(std::move(all), group.configurables);
    }
    return all;
}

std::optional<Lookup::Configurable> Lookup::GetConfigurable(const std::string& id) const {
    const std::vector<Configurable> all = GetAllConfigurables();
    // When several groups use the same name, the first match is given. It is a copy, so changing
    // it leaves the lookup as it was.
    const auto entry = std::ranges::find(all, id, &Configurable::name);
    return entry != all.end() ? std::optional(*entry) : std::nullopt;
}

}  // namespace Rudivuz
