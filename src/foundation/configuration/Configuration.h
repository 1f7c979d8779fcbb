#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/content/Asset.h"

namespace Fodrel {

class Configuration;

/// Hears how a switch of configuration goes. May be empty.
using ProgressUpdate = std::function<void(const std::string& message, float progress)>;

/// Something that follows a configuration. Each operation gives false when it has failed.
class ConfigurationItem : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<ConfigurationItem>& type);

    virtual bool Idempotent() const { return true; }
    virtual bool OnConfigure(Configuration& configuration) = 0;
    virtual bool OnUnconfigure(Configuration& configuration) = 0;
    /// This item was configured, and a later one failed.
    virtual bool OnRollback(Configuration& configuration) = 0;
};

/// One choice in a space of alternatives, such as "Release" among the environments, with the items that follow it.
class Configuration : public Engine::Asset {
public:
    using Items = std::span<const Engine::Ref<ConfigurationItem>>;

    static void Describe(Engine::TypeBuilder<Configuration>& type);
    static float GetProgress(std::size_t index, std::size_t count);

    /// Stops at the first item that fails, and rolls back those before it.
    bool ApplyConfiguration(const ProgressUpdate& progressUpdate = {});
    /// Stops at the first item that fails.
    bool ResetConfiguration(const ProgressUpdate& progressUpdate = {});
    void Rollback(Items items, const ProgressUpdate& progressUpdate = {});
    void ApplyChanges(const ConfigurationItem& /*item*/) {}

    std::string space;
    std::vector<Engine::Ref<ConfigurationItem>> configurationItems;

private:
    /// Reports each item and hands it to `step`, until that fails. Gives how many succeeded.
    std::size_t Walk(Items items, const char* verb, const ProgressUpdate& progressUpdate,
                     const std::function<bool(ConfigurationItem&)>& step) const;
};

/// The version of a build. The game reads only `bundleVersion`; the rest is for whoever packages it.
class VersionConfigurationItem : public ConfigurationItem {
public:
    static void Describe(Engine::TypeBuilder<VersionConfigurationItem>& type);

    bool OnConfigure(Configuration& /*configuration*/) override { return true; }
    bool OnUnconfigure(Configuration& /*configuration*/) override { return true; }
    bool OnRollback(Configuration& configuration) override { return OnConfigure(configuration); }

    std::string suffix;
    int bundleVersionCodeArea = 0;
    bool splitApkByArchitecture = false;
    int bundleVersion = 0;
    std::string buildPath;
};

}  // namespace Fodrel
