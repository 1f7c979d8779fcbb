/*
 * Switches between build configurations and keeps their pairs in step with the list of
 * configurations. A switch goes from the manager to the build configuration, from there to each of
 * its pairs and on to the chosen Configuration. The `active` flag records the outcome: the next
 * switch and ActiveItems both search for the first build configuration that carries it. Updating
 * groups the list by space and hands every build configuration the candidates of each space.
 */
#include "foundation/configuration/ConfigurationManager.h"

#include "engine/base/Format.h"
#include "engine/base/Letters.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "foundation/core/MultiDictionary.h"

namespace Fodrel {

ULVARO_REGISTER(ConfigurationManager);

void ConfigurationManager::ConfigurationPair::Describe(Engine::TypeBuilder<ConfigurationPair>& type) {
    type.Field("space", &ConfigurationPair::space)
        .Field("activeConfiguration", &ConfigurationPair::activeConfiguration)
        .Field("configurations", &ConfigurationPair::configurations);
}

// The space is checked before anything changes, so that throw leaves the pair as it was. A
// configuration not yet among the candidates is added to them, and an empty reference only clears
// the choice.
void ConfigurationManager::ConfigurationPair::SetActiveConfiguration(Engine::Ref<Configuration> configuration) {
    if (configuration) {
        if (configuration->space != space) {
            throw std::invalid_argument("Setting configuration " + configuration->Name() + " in wrong space " + space);
        }
        Core::AddUnique(configurations, configuration);
    }
    activeConfiguration = configuration;
}

int ConfigurationManager::ConfigurationPair::GetActiveIndex() const {
    return Core::IndexOf(configurations, activeConfiguration);
}

void ConfigurationManager::ConfigurationPair::ApplyActiveConfiguration(const ProgressUpdate& progressUpdate) const {
    if (activeConfiguration) {
        activeConfiguration->ApplyConfiguration(progressUpdate);
    }
}

void ConfigurationManager::ConfigurationPair::UnApplyActiveConfiguration(const ProgressUpdate& progressUpdate) const {
    if (activeConfiguration) {
        activeConfiguration->ResetConfiguration(progressUpdate);
    }
}

void ConfigurationManager::ConfigurationSet::Describe(Engine::TypeBuilder<ConfigurationSet>& type) {
    type.Field("configurationPairs", &ConfigurationSet::configurationPairs);
}

void ConfigurationManager::BuildConfiguration::Describe(Engine::TypeBuilder<BuildConfiguration>& type) {
    type.Field("name", &BuildConfiguration::name)
        .Field("active", &BuildConfiguration::active)
        .Field("configurationSet", &BuildConfiguration::configurationSet);
}

void ConfigurationManager::BuildConfiguration::ApplyBuildConfiguration(const ProgressUpdate& progressUpdate) {
    for (const ConfigurationPair& pair : configurationSet.configurationPairs) {
        pair.ApplyActiveConfiguration(progressUpdate);
    }
    // Marks this one for the manager's searches once the pairs have been gone through; a pair
    // without a choice was passed over.
    active = true;
}

void ConfigurationManager::BuildConfiguration::UnApplyBuildConfiguration(const ProgressUpdate& progressUpdate) {
    for (const ConfigurationPair& pair : configurationSet.configurationPairs) {
        pair.UnApplyActiveConfiguration(progressUpdate);
    }
    active = false;
}

void ConfigurationManager::Describe(Engine::TypeBuilder<ConfigurationManager>& type) {
    type.Field("buildPath", &ConfigurationManager::buildPath)
        .Field("buildConfigurations", &ConfigurationManager::buildConfigurations)
        .Field("configurationList", &ConfigurationManager::configurationList);
}

void ConfigurationManager::ApplyBuildConfiguration(const std::string& buildConfigurationName) {
    // Both sides are lowered, so "release" finds "Release". Of two names that differ only in case,
    // the first in the list is taken.
    const auto named = std::ranges::find(buildConfigurations, Engine::ToLower(buildConfigurationName),
                                         [](const auto& build) { return Engine::ToLower(build.name); });
    if (named == buildConfigurations.end()) {
        throw std::invalid_argument("Build Configuration " + buildConfigurationName + " not found");
    }
    ApplyBuildConfiguration(*named);
}

// Pass an element of `buildConfigurations`, since the next switch looks for the flag only there.
void ConfigurationManager::ApplyBuildConfiguration(BuildConfiguration& buildConfiguration,
                                                   const ProgressUpdate& progressUpdate) {
    const auto inForce = std::ranges::find_if(buildConfigurations, &BuildConfiguration::active);
    if (inForce != buildConfigurations.end()) {
        // The old one goes first. If it is also the new one, it is reset and applied again; in the
        // other order the reset would come last and leave it inactive.
        inForce->UnApplyBuildConfiguration(progressUpdate);
    }
    buildConfiguration.ApplyBuildConfiguration(progressUpdate);
}

void ConfigurationManager::UpdateConfigurationList(Configurations configurations) {
    Engine::Log::Info(Engine::Format("Updating with {}", configurations.size()));
    configurationList = std::move(configurations);
    UpdateConfigurationSets();
}

void ConfigurationManager::UpdateConfigurationSets() {
    Core::MultiDictionary<std::string, Engine::Ref<Configuration>> bySpace;
    for (const auto& configuration : configurationList) {
        // Empty references and configurations without a space belong to no pair, so they are left
        // out of the grouping.
        if (configuration && !configuration->space.empty()) {
            bySpace.AddTo(configuration->space, configuration);
        }
    }
    for (BuildConfiguration& build : buildConfigurations) {
        auto& pairs = build.configurationSet.configurationPairs;
        // Say the list has A and B in one space and C in another. A build configuration with a
        // pair for the first space gets A and B there in place of the old candidates, plus a new
        // pair with C and no choice. An existing choice stays, and a pair whose space is not in
        // the list is not touched.
        for (const auto& [space, candidates] : bySpace) {
            const auto pair = std::ranges::find(pairs, space, &ConfigurationPair::space);
            (pair != pairs.end() ? *pair : pairs.emplace_back(ConfigurationPair{space})).configurations = candidates;
        }
    }
}

// The sets are copies, so changing their pairs leaves the build configurations as they are.
std::vector<ConfigurationManager::ConfigurationSet> ConfigurationManager::GetConfigurationSets() const {
    std::vector<ConfigurationSet> sets;
    std::ranges::transform(buildConfigurations, std::back_inserter(sets), &BuildConfiguration::configurationSet);
    return sets;
}

void ConfigurationManager::CleanConfigurationSets() {
    for (BuildConfiguration& build : buildConfigurations) {
        // Empty references do not count as candidates, so a pair that holds nothing else goes too,
        // along with its choice.
        std::erase_if(build.configurationSet.configurationPairs,
                      [](const auto& pair) { return Core::Without(pair.configurations, nullptr).empty(); });
    }
}

// Collected anew on each call by walking the pairs in order, so it follows a switch at once. With
// nothing in force the list is empty.
std::vector<Engine::Ref<ConfigurationItem>> ConfigurationManager::ActiveItems() const {
    std::vector<Engine::Ref<ConfigurationItem>> items;
    const auto inForce = std::ranges::find_if(buildConfigurations, &BuildConfiguration::active);
    if (inForce != buildConfigurations.end()) {
        for (const ConfigurationPair& pair : inForce->configurationSet.configurationPairs) {
            if (pair.activeConfiguration) {
                items = Core::Union(std::move(items), pair.activeConfiguration->configurationItems);
            }
        }
    }
    return items;
}

}  // namespace Fodrel
