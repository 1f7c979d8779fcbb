/*
 * Loads settings from a JSON file in two steps. Fetch parses the file in a task and puts the
 * result in a map guarded by a mutex; Activate copies that map into the one GetValue searches, so
 * lookups keep their answers until then.
 */
#include "platform/FileRemoteConfiguration.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

namespace Platform {

struct FileRemoteConfiguration::Fetched {
    std::mutex mutex;
    std::map<std::string, std::string> values;
};

FileRemoteConfiguration::FileRemoteConfiguration(std::string path)
    : path(std::move(path)), fetched(std::make_shared<Fetched>()) {}

Engine::Task<> FileRemoteConfiguration::Fetch() {
    // The task holds its own path and a share of the fetched values, not `this`, so it may outlive
    // the object.
    return Engine::RunTask([path = path, fetched = fetched] {
        std::map<std::string, std::string> values;
        if (std::ifstream file(path); file) {
            const auto parsed = nlohmann::json::parse(file);
            // Throws when the root is no object, before the earlier values are touched.
            for (const auto& [key, value] : parsed.get_ref<const nlohmann::json::object_t&>()) {
                if (value.is_primitive() && !value.is_null()) {
                    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
                }
            }
        }
        const std::scoped_lock lock(fetched->mutex);
        fetched->values = std::move(values);
    });
}

void FileRemoteConfiguration::Activate() {
    const std::scoped_lock lock(fetched->mutex);
    active = fetched->values;
}

std::string FileRemoteConfiguration::GetValue(const std::string& key) const {
    const auto entry = active.find(key);
    return entry != active.end() ? entry->second : "";
}

}  // namespace Platform
