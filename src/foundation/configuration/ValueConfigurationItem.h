#pragma once

#include <map>
#include <variant>

#include "foundation/configuration/Configuration.h"

namespace Fodrel {

/// A configured value, or none.
using AnyValue = std::variant<std::monostate, bool, int, std::string>;

/// Named values, each with one entry for every configuration. Reading gives that of the configuration last applied.
class ValueConfigurationItem : public ConfigurationItem {
public:
    struct Value {
        enum class Type { Int, String, Bool };

        static void Describe(Engine::TypeBuilder<Value>& type);
        /// The name of the field that holds each type.
        static std::map<Type, std::string> TypeLookup();

        AnyValue GetValue(Type type) const;

        bool boolValue = false;
        int intValue = 0;
        std::string stringValue;
    };

    struct ValueConfiguration {
        static void Describe(Engine::TypeBuilder<ValueConfiguration>& type);

        Engine::Ref<Configuration> configuration;
        Value value;
    };

    struct ValueConfigurationPair {
        static void Describe(Engine::TypeBuilder<ValueConfigurationPair>& builder);

        AnyValue GetActiveValue(Engine::Ref<Configuration> configuration) const;
        /// Leaves exactly one entry for each of these configurations.
        void BuildWithConfigurations(const std::vector<Engine::Ref<Configuration>>& configurations);

        std::string configurationId;
        std::vector<ValueConfiguration> valueConfigurations;
        Value::Type type = Value::Type::Int;
    };

    static void Describe(Engine::TypeBuilder<ValueConfigurationItem>& type);

    AnyValue GetValue(std::string_view configurationId) const;
    void BuildWithConfigurations(const std::vector<Engine::Ref<Configuration>>& configurations);

    bool OnConfigure(Configuration& configuration) override;
    bool OnUnconfigure(Configuration& /*configuration*/) override { return true; }
    bool OnRollback(Configuration& configuration) override { return OnConfigure(configuration); }

    std::vector<ValueConfigurationPair> valueConfigurationPairs;
    Engine::Ref<Configuration> activeConfiguration;
};

void Describe(Engine::EnumBuilder<ValueConfigurationItem::Value::Type>& type);

}  // namespace Fodrel
