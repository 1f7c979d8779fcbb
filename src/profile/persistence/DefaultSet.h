#pragma once

#include <optional>
#include <vector>

#include "engine/content/Asset.h"

namespace Cassette {

class PersistentItems;

/// What some persistents are reset to before their saves are laid over them. The others start as content wrote them.
class DefaultSet : public Engine::Asset {
public:
    struct Default {
        static void Describe(Engine::TypeBuilder<Default>& type);

        Engine::Ref<Engine::Asset> persistent;
        /// In stored form, with tokens.
        std::string defaultJson;
    };

    static void Describe(Engine::TypeBuilder<DefaultSet>& type);

    bool HasDefault(const Engine::Asset& persistent) const { return GetDefaultJsonOf(persistent).has_value(); }
    std::optional<std::string> GetDefaultJsonOf(const Engine::Asset& persistent) const;
    /// Names every saved field: with the default's value, or else with that of a new object.
    std::optional<std::string> GetDecodedDefaultJsonOf(const Engine::Asset& persistent) const;
    void SetDefaultOf(Engine::Asset& persistent, const std::string& defaultJson);
    void RemoveDefault(const Engine::Asset& persistent);

private:
    Engine::Ref<PersistentItems> persistentItems;
    std::vector<Default> defaults;
};

}  // namespace Cassette
