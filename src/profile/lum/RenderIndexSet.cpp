/*
 * Turns the name of a space into sorting orders by its position in a list. The set that was
 * initialised last is the one Instance returns. Entries take equal bands from 0 upwards, so
 * inserting a space moves the orders of those behind it in the list.
 */
#include "profile/lum/RenderIndexSet.h"

#include "engine/base/Format.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "profile/lum/LumU.h"

namespace Lum {

ULVARO_REGISTER(RenderIndexSet);

void RenderIndexValue::Describe(Engine::TypeBuilder<RenderIndexValue>& type) {
    // FromText lets an entry be written as a plain string instead of an object with a field.
    type.Field("space", &RenderIndexValue::space).FromText([](std::string_view text) {
        return RenderIndexValue{std::string(text)};
    });
}

void RenderIndexSet::Describe(Engine::TypeBuilder<RenderIndexSet>& type) {
    type.Field("indexInterval", &RenderIndexSet::indexInterval)
        .Field("renderIndexValues", &RenderIndexSet::renderIndexValues);
}

RenderIndexSet& RenderIndexSet::Instance() {
    return *Engine::Shared<Engine::Ref<RenderIndexSet>>();
}

void RenderIndexSet::Initialize() {
    Engine::Shared<Engine::Ref<RenderIndexSet>>() = this;
}

int RenderIndexSet::GetSortingIndex(std::string_view space) const {
    const std::string wanted = LumU::Lowered(space);
    int bandStart = 0;
    for (const RenderIndexValue& entry : renderIndexValues) {
        if (LumU::Lowered(entry.space) == wanted) {
            // At an interval of 10, the first space gives 5 and the second 15. Of two entries with
            // the same name the first wins, though the other still takes up a band.
            return bandStart + indexInterval / 2;
        }
        bandStart += indexInterval;
    }
    throw std::invalid_argument(Engine::Format("Unimplemented space: {}", space));
}

Engine::Vec2 RenderIndexSet::GetSortingIndexRange(std::string_view space) const {
    const int index = GetSortingIndex(space);
    const int half = indexInterval / 2;
    // Undoes the step to the middle. For the second space at an interval of 10, 15 becomes 10 to
    // 19.
    return {static_cast<float>(index - half), static_cast<float>(index + half - 1)};
}

std::vector<std::string> RenderIndexSet::GetIndexSpaces() const {
    std::vector<std::string> spaces;
    spaces.reserve(renderIndexValues.size());
    for (const RenderIndexValue& entry : renderIndexValues) {
        spaces.push_back(entry.space);
    }
    return spaces;
}

}  // namespace Lum
