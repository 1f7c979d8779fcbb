#pragma once

#include <optional>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/content/Asset.h"
#include "foundation/core/MultiDictionary.h"

namespace Rudivuz {

/// A catalogue of the values that the remote configuration may hold, for authors. The game never consults it.
class ConfigurableLookup : public Engine::Asset {
public:
    struct Named {
        std::string name;
    };

    struct Configurable : Named {
        enum class ConfigurableType { Bool, Float, Int, String };
        /// In the order of `ConfigurableType`.
        using Typed = std::variant<bool, float, int, std::string>;

        static void Describe(Engine::TypeBuilder<Configurable>& type);
        static const std::type_info& GetConfigurableType(ConfigurableType type);
        /// `Bool` for a type that is none of the four.
        static ConfigurableType GetConfigurableTypeFromType(const std::type_info& type);

        Configurable() : Named{"new_configurable"} {}

        /// These write and read `defaultValue`. One that cannot be read is false or 0.
        void FromConfigurableType(const Typed& value);
        Typed ToConfigurableType() const;

        std::string id;
        std::string defaultValue;
        ConfigurableType configurableType = ConfigurableType::Bool;
        std::string description;
    };

    using ConfigurableType = Configurable::ConfigurableType;

    struct ConfigurablePair {
        std::string id;
        ConfigurableType configurableType;
    };

    struct ConfigurableGroup : Named {
        static void Describe(Engine::TypeBuilder<ConfigurableGroup>& type);

        ConfigurableGroup() : ConfigurableGroup(false) {}
        explicit ConfigurableGroup(bool parent) : Named{"New Group"}, parent(parent) {}

        /// The group's own values, as "GROUP/NAME".
        std::vector<ConfigurablePair> GetIds() const;
        /// This group and all below it, depth first.
        std::vector<ConfigurableGroup> GetAllSubConfigurableGroups() const;

        bool parent;
        std::vector<ConfigurableGroup> configurableGroups;
        std::vector<Configurable> configurables;
        bool unfolded = true;
    };

    static void Describe(Engine::TypeBuilder<ConfigurableLookup>& type);

    /// Those of the groups directly below the root, then the root's own.
    std::vector<ConfigurablePair> GetConfigurablePairs() const;
    void UpdateIds();
    /// As of the last `UpdateIds`.
    std::vector<std::string> GetIds(ConfigurableType type) const;
    std::vector<Configurable> GetAllConfigurables() const;
    /// By its name, without that of its group.
    std::optional<Configurable> GetConfigurable(const std::string& id) const;

    static inline Engine::Ref<ConfigurableLookup> Instance;

    ConfigurableGroup configurables{true};

private:
    Core::MultiDictionary<ConfigurableType, std::string> ids;
};

void Describe(Engine::EnumBuilder<ConfigurableLookup::ConfigurableType>& type);

}  // namespace Rudivuz
