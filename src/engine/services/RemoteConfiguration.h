#pragma once

#include <string>

#include "engine/base/Task.h"

namespace Engine {

/// The service that holds values which may change after release.
class RemoteConfiguration {
public:
    virtual ~RemoteConfiguration() = default;

    /// What it brings counts only after `Activate`.
    virtual Task<> Fetch() = 0;
    virtual void Activate() = 0;
    /// Empty when the service has nothing for the key.
    virtual std::string GetValue(const std::string& key) const = 0;
};

}  // namespace Engine
