#pragma once

#include <map>
#include <memory>

#include "engine/services/RemoteConfiguration.h"

namespace Platform {

/// Stands in for the remote-configuration service with a file that holds one JSON object. Without the file it has no
/// values; with a damaged one the fetch fails.
class FileRemoteConfiguration : public Engine::RemoteConfiguration {
public:
    explicit FileRemoteConfiguration(std::string path);

    Engine::Task<> Fetch() override;
    void Activate() override;
    std::string GetValue(const std::string& key) const override;

private:
    struct Fetched;

    std::string path;
    std::shared_ptr<Fetched> fetched;
    std::map<std::string, std::string> active;
};

}  // namespace Platform
