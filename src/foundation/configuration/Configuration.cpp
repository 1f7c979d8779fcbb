/*
 * Runs a configuration's items in list order, for applying, resetting and rolling back alike. All
 * three go through Walk, which reports an item, runs the given step on it and gives the count of
 * successes. Applying and resetting compare that count with the number of items, so an empty list
 * is a success.
 */
#include "foundation/configuration/Configuration.h"

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"

namespace Fodrel {

ULVARO_REGISTER(Configuration);
ULVARO_REGISTER(VersionConfigurationItem);

void ConfigurationItem::Describe(Engine::TypeBuilder<ConfigurationItem>& /*type*/) {}

void Configuration::Describe(Engine::TypeBuilder<Configuration>& type) {
    type.Field("space", &Configuration::space).Field("configurationItems", &Configuration::configurationItems);
}

// With three items it gives 0.25, 0.5 and 0.75: the progress tells of an item about to start, so
// it stays below 1.
float Configuration::GetProgress(std::size_t index, std::size_t count) {
    return static_cast<float>(index + 1) / static_cast<float>(count + 1);
}

bool Configuration::ApplyConfiguration(const ProgressUpdate& progressUpdate) {
    const std::size_t configured =
        Walk(configurationItems, "Applying", progressUpdate, [this](auto& item) { return item.OnConfigure(*this); });
    if (configured < configurationItems.size()) {
        // `configured` is also the index of the item that failed. If the second of three fails it
        // is 1, so only the first is rolled back.
        Rollback(Items(configurationItems).first(configured), progressUpdate);
    }
    return configured == configurationItems.size();
}

bool Configuration::ResetConfiguration(const ProgressUpdate& progressUpdate) {
    const auto reset = [this](auto& item) { return item.OnUnconfigure(*this); };
    return Walk(configurationItems, "Resetting", progressUpdate, reset) == configurationItems.size();
}

void Configuration::Rollback(Items items, const ProgressUpdate& progressUpdate) {
    Walk(items, "Rolling back", progressUpdate, [this](auto& item) {
        item.OnRollback(*this);
        // True whatever the item answered, so that one failed rollback does not keep the later
        // items from theirs.
        return true;
    });
}

std::size_t Configuration::Walk(Items items, const char* verb, const ProgressUpdate& progressUpdate,
                                const std::function<bool(ConfigurationItem&)>& step) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (progressUpdate) {
            progressUpdate(Engine::Format("{} {} configuration for {}: {}", verb, space, Name(), items[i]->Name()),
                           GetProgress(i, items.size()));
        }
        if (!step(*items[i])) {
            return i;
        }
    }
    return items.size();
}

void VersionConfigurationItem::Describe(Engine::TypeBuilder<VersionConfigurationItem>& type) {
    type.Base<ConfigurationItem>()
        .Field("suffix", &VersionConfigurationItem::suffix)
        .Field("bundleVersionCodeArea", &VersionConfigurationItem::bundleVersionCodeArea)
        .Field("splitApkByArchitecture", &VersionConfigurationItem::splitApkByArchitecture)
        .Field("bundleVersion", &VersionConfigurationItem::bundleVersion)
        .Field("buildPath", &VersionConfigurationItem::buildPath);
}

}  // namespace Fodrel
