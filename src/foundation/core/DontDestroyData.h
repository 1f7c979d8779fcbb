#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/Component.h"

/// A keyed store that outlives scene loads. The first one stays, and any later one removes its own node.
class DontDestroyData : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DontDestroyData>& type);

    void Set(const std::string& key, std::any value) { values[key] = std::move(value); }

    /// Throws `std::bad_any_cast` for a value of another type.
    template <class T>
    std::optional<T> GetValue(const std::string& key) const {
        const auto entry = values.find(key);
        if (entry == values.end() || !entry->second.has_value()) {
            return std::nullopt;
        }
        return std::any_cast<T>(entry->second);
    }

    static inline Engine::Ref<DontDestroyData> Instance;

private:
    void WhenCreated() override;
    void WhenStarted() override;

    std::map<std::string, std::any> values;
};
