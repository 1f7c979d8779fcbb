/*
 * Gathers weighted values from `Mix` and writes their blend to one field, or to one member of it,
 * in `Flush`. Reading and writing go through reflection, with scratch boxes for the opened values.
 */
#include "engine/animation/Channel.h"

#include <utility>

#include "engine/animation/Track.h"
#include "engine/math/Scalar.h"

namespace Engine {

Channel::Channel(Object& owner, const Track& track) : owner(owner), field(track.field), member(track.member) {
    const Value leaf = Leaf(field->Open(Value::Of(owner), fieldScratch));
    rest = leaf.GetKind() == Kind::Real ? static_cast<float>(leaf.GetReal()) : static_cast<float>(leaf.GetInteger());
}

bool Channel::Serves(Ref<Object> object, const Track& track) const {
    return owner == object && field == track.field && member == track.member;
}

void Channel::Mix(float value, float weight) {
    sum += value * weight;
    totalWeight += weight;
    isMixed = true;
}

bool Channel::Flush() {
    // The mark is cleared even when the owner is gone.
    if (!std::exchange(isMixed, false) || !owner) {
        return false;
    }
    // With a rest of 10, a value of 20 at weight 0.25 gives 5 + 7.5 = 12.5. Values 2 and 4 at full
    // weight each give 6 / 2 = 3.
    const float value = totalWeight >= 1 ? sum / totalWeight : sum + rest * (1 - totalWeight);
    sum = totalWeight = 0;

    const Value object = Value::Of(*owner);
    const Value opened = field->Open(object, fieldScratch);
    const Value leaf = Leaf(opened);
    bool isChanged = false;
    if (leaf.GetKind() == Kind::Real) {
        isChanged = static_cast<float>(leaf.GetReal()) != value;
        leaf.SetReal(value);
    } else {
        isChanged = leaf.GetInteger() != RoundToInt(value);
        leaf.SetInteger(RoundToInt(value));
    }
    // Committed from the inside out, so that the field is written back with its new member in it.
    if (member != nullptr) {
        // The opened field is the member's owner.
        member->Commit(opened, leaf);  // NOLINT(readability-suspicious-call-argument)
    }
    field->Commit(object, opened);
    return isChanged;
}

Value Channel::Leaf(Value opened) {
    return member != nullptr ? member->Open(opened, memberScratch) : opened;
}

}  // namespace Engine
