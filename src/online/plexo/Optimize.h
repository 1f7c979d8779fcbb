#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct Type;
}

/// The key shortener: turns each field name of a record type into its short key on the wire. Each type's keys are
/// worked out once, from every field name of the type, so that no two collide: the first of four patterns that tells
/// the names apart decides each name's key.
class OptimizerBase {
public:
    /// The short key of `field` in `type`; throws for a name that is no field of the type.
    static std::string Lookup(const Engine::Type& type, std::string_view field);
    /// The field whose short key is `key`, first in field order; throws "Optimizer could not find field KEY".
    static std::string DeLookup(const Engine::Type& type, std::string_view key);
    /// Every field name of the type with its key, worked out on first use and kept.
    static const std::map<std::string, std::string, std::less<>>& GetLookup(const Engine::Type& type);

    /// Each name's key under the four patterns in turn, for the names that still collide.
    static std::map<std::string, std::string, std::less<>> Shorten(const std::vector<std::string>& names);
    /// The concatenation of every match of pattern `index` in `name`.
    static std::string ApplyPattern(int index, const std::string& name);
};

template <class T>
class Optimize : public OptimizerBase {
public:
    static std::string Field(std::string_view fieldName);
    static std::string DeOptimize(std::string_view optimizedFieldName);
};
