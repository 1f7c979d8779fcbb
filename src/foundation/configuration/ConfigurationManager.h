#pragma once

#include "foundation/configuration/Configuration.h"
#include "foundation/core/Singleton.h"

namespace Fodrel {

/// The build configurations, of which one is in force. Each chooses one `Configuration` in every space. The game only
/// reads; switching and tidying are for whoever prepares a build.
class ConfigurationManager : public Engine::Asset, public Singleton {
public:
    using Configurations = std::vector<Engine::Ref<Configuration>>;

    /// One space: its candidates, and the one that is chosen.
    struct ConfigurationPair {
        static void Describe(Engine::TypeBuilder<ConfigurationPair>& type);

        /// Throws for a configuration of another space.
        void SetActiveConfiguration(Engine::Ref<Configuration> configuration);
        int GetActiveIndex() const;
        void ApplyActiveConfiguration(const ProgressUpdate& progressUpdate) const;
        void UnApplyActiveConfiguration(const ProgressUpdate& progressUpdate) const;

        std::string space;
        Engine::Ref<Configuration> activeConfiguration;
        Configurations configurations;
    };

    struct ConfigurationSet {
        static void Describe(Engine::TypeBuilder<ConfigurationSet>& type);

        std::vector<ConfigurationPair> configurationPairs;
    };

    struct BuildConfiguration {
        static void Describe(Engine::TypeBuilder<BuildConfiguration>& type);

        void ApplyBuildConfiguration(const ProgressUpdate& progressUpdate);
        void UnApplyBuildConfiguration(const ProgressUpdate& progressUpdate);

        std::string name;
        bool active = false;
        ConfigurationSet configurationSet;
    };

    static void Describe(Engine::TypeBuilder<ConfigurationManager>& type);

    void Initialize() override { Instance = this; }

    /// The first item of this class in the build configuration in force, or empty.
    template <class T>
    Engine::Ref<T> GetActiveConfigurationItem() const {
        for (const auto& item : ActiveItems()) {
            if (const auto match = item.template As<T>()) {
                return match;
            }
        }
        return nullptr;
    }

    /// By name, in any letter case. Throws when there is none.
    void ApplyBuildConfiguration(const std::string& buildConfigurationName);
    void ApplyBuildConfiguration(BuildConfiguration& buildConfiguration, const ProgressUpdate& progressUpdate = {});

    void UpdateConfigurationList(Configurations configurations);
    /// Gives every set a pair for each space of the list, with the list's candidates.
    void UpdateConfigurationSets();
    std::vector<ConfigurationSet> GetConfigurationSets() const;
    /// Drops the pairs that have no candidate left.
    void CleanConfigurationSets();

    static inline Engine::Ref<ConfigurationManager> Instance;

    std::string buildPath;
    std::vector<BuildConfiguration> buildConfigurations;
    Configurations configurationList;

private:
    std::vector<Engine::Ref<ConfigurationItem>> ActiveItems() const;
};

}  // namespace Fodrel
