/*
 * On each enabling, a component that has sprites takes the next number from one shared count, and
 * that number modulo the length of its own list picks the sprite. An empty list takes no number.
 */
#include "ui/widgets/SpriteVariety.h"

#include "engine/base/Shared.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace {

/// How many sprites have been dealt in this run.
struct Dealt {
    std::size_t count = 0;
};

}  // namespace

ULVARO_REGISTER(SpriteVariety);

void SpriteVariety::Describe(Engine::TypeBuilder<SpriteVariety>& type) {
    type.Field("sprites", &SpriteVariety::sprites);
}

void SpriteVariety::WhenEnabled() {
    if (!sprites.empty()) {
        GetNode().Find<Engine::Image>()->sprite = sprites[Engine::Shared<Dealt>().count++ % sprites.size()];
    }
}
