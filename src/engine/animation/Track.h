#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/base/Ref.h"

namespace Engine {

class Node;
class Object;
struct Field;

/// What content gives for one key: a number, `true` or `false`, a colour, or the members of a vector.
struct KeyValue {
    static void Describe(TypeBuilder<KeyValue>& type);

    std::optional<float> x;
    std::optional<float> y;
    std::optional<float> z;
    std::optional<float> w;
};

/// The course of one number, bool or enum through a clip. A vector or colour takes a track for each member.
class Track {
public:
    /// By time, perhaps followed by the ease that leads to the key: "0.25 Back".
    using KeyTable = std::map<std::string, KeyValue>;

    /// The tracks for an address such as "scale", "Label:position.y" or "Bar/Fill:Image.color". Throws for a class or
    /// field that does not exist or cannot be animated.
    static std::vector<Track> Parse(std::string_view address, const KeyTable& table, Ease defaultEase);

    /// The node or component that has the field, or empty when the tree lacks it.
    Ref<Object> FindOwner(const Node& root) const;
    /// Holds the first and last values outside the keys.
    float Evaluate(float time) const;
    float EndTime() const { return keys.back().time; }

    const Field* field = nullptr;
    /// The member of the field's record; null when the field is a single value.
    const Field* member = nullptr;

private:
    struct Key {
        float time;
        float value;
        Ease ease;
    };

    void ReadKeys(const KeyTable& table, std::size_t axis, Ease defaultEase);

    std::string path;
    const Type* ownerType = nullptr;
    std::vector<Key> keys;
};

}  // namespace Engine
