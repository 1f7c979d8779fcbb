/*
 * Looks up values that differ by configuration. A value is found in two steps: its id selects a
 * pair, and the pair's entry for the active configuration holds the value, read by the pair's
 * type. A miss in either step gives a default AnyValue. OnConfigure sets which configuration is
 * active, and BuildWithConfigurations brings the entries in line with a given list.
 */
#include "foundation/configuration/ValueConfigurationItem.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"

namespace Fodrel {

using Item = ValueConfigurationItem;

ULVARO_REGISTER(ValueConfigurationItem);

void Describe(Engine::EnumBuilder<Item::Value::Type>& type) {
    type.Names({"Int", "String", "Bool"});
}

void Item::Value::Describe(Engine::TypeBuilder<Value>& type) {
    type.Field("boolValue", &Value::boolValue)
        .Field("intValue", &Value::intValue)
        .Field("stringValue", &Value::stringValue);
}

// The texts are the field names that Describe gives, so the two have to change together.
std::map<Item::Value::Type, std::string> Item::Value::TypeLookup() {
    return {{Type::Int, "intValue"}, {Type::String, "stringValue"}, {Type::Bool, "boolValue"}};
}

AnyValue Item::Value::GetValue(Type type) const {
    switch (type) {
        case Type::Bool: return boolValue;
        case Type::Int: return intValue;
        // String leaves the switch for the return below it, which thereby also serves a type
        // outside these three.
        case Type::String: break;
    }
    return stringValue;
}

void Item::ValueConfiguration::Describe(Engine::TypeBuilder<ValueConfiguration>& type) {
    type.Field("configuration", &ValueConfiguration::configuration).Field("value", &ValueConfiguration::value);
}

void Item::ValueConfigurationPair::Describe(Engine::TypeBuilder<ValueConfigurationPair>& builder) {
    builder.Field("configurationId", &ValueConfigurationPair::configurationId)
        .Field("valueConfigurations", &ValueConfigurationPair::valueConfigurations)
        .Field("type", &ValueConfigurationPair::type);
}

AnyValue Item::ValueConfigurationPair::GetActiveValue(Engine::Ref<Configuration> configuration) const {
    const auto entry = std::ranges::find(valueConfigurations, configuration, &ValueConfiguration::configuration);
    return entry != valueConfigurations.end() ? entry->value.GetValue(type) : AnyValue();
}

void Item::ValueConfigurationPair::BuildWithConfigurations(
    const std::vector<Engine::Ref<Configuration>>& configurations) {
    for (const auto& configuration : configurations) {
        // The search covers entries added a moment ago, so a configuration listed twice still gets
        // one entry.
        if (std::ranges::count(valueConfigurations, configuration, &ValueConfiguration::configuration) == 0) {
            valueConfigurations.push_back({configuration});
        }
    }
    // With entries for A and B and a list of B and C, C was added above with a default value, B
    // keeps its value, and A is removed here together with its own.
    std::erase_if(valueConfigurations,
                  [&](const auto& entry) { return !Core::Contains(configurations, entry.configuration); });
}

void Item::Describe(Engine::TypeBuilder<Item>& type) {
    type.Base<ConfigurationItem>()
        .Field("valueConfigurationPairs", &Item::valueConfigurationPairs)
        .Field("activeConfiguration", &Item::activeConfiguration);
}

AnyValue Item::GetValue(std::string_view configurationId) const {
    // Of two pairs with the same id, the first answers.
    const auto pair =
        std::ranges::find(valueConfigurationPairs, configurationId, &ValueConfigurationPair::configurationId);
    return pair != valueConfigurationPairs.end() ? pair->GetActiveValue(activeConfiguration) : AnyValue();
}

void Item::BuildWithConfigurations(const std::vector<Engine::Ref<Configuration>>& configurations) {
    for (ValueConfigurationPair& pair : valueConfigurationPairs) {
        pair.BuildWithConfigurations(configurations);
    }
}

bool Item::OnConfigure(Configuration& configuration) {
    // Only the choice is stored. GetValue searches the entries at each call, so a value edited
    // later shows at the next lookup.
    activeConfiguration = configuration;
    return true;
}

}  // namespace Fodrel
