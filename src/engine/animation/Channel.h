#pragma once

#include "engine/reflection/Value.h"

namespace Engine {

class Track;

/// One animated number of a live object, where the tracks of several clips are mixed. Weight that no track supplies
/// goes to the value that the number had before it was first animated.
class Channel {
public:
    Channel(Object& owner, const Track& track);

    bool Serves(Ref<Object> object, const Track& track) const;
    bool IsAlive() const { return static_cast<bool>(owner); }

    void Mix(float value, float weight);
    /// Writes what was mixed since the last time, if anything was, and says whether that changed the number.
    bool Flush();

private:
    Value Leaf(Value opened);

    Ref<Object> owner;
    const Field* field;
    const Field* member;
    Box fieldScratch;
    Box memberScratch;
    float rest = 0;
    float sum = 0;
    float totalWeight = 0;
    bool isMixed = false;
};

}  // namespace Engine
