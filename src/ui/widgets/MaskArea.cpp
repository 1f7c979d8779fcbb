/*
 * Gathers images under its own node once they lie within an area, searching each frame below the
 * parent that the node had on creation.
 */
#include "ui/widgets/MaskArea.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"

ULVARO_REGISTER(MaskArea);

void MaskArea::Describe(Engine::TypeBuilder<MaskArea>& type) {
    type.Field("areaToMask", &MaskArea::areaToMask);
}

void MaskArea::WhenCreated() {
    transformToMonitor = GetNode().Parent();
}

void MaskArea::EachFrame() {
    Engine::Node& mask = GetNode();
    const Engine::Affine toArea = areaToMask->GetNode().WorldToLocal();
    const Engine::Area area = areaToMask->LocalArea();
    for (const auto& image : transformToMonitor->FindAllBelow<Engine::Image>()) {
        Engine::Node& node = image->GetNode();
        // Passes over images already below the mask, and the mask's own ancestors, which would
        // make a loop in the tree. Only the node's position counts, not the image's extent.
        if (!node.IsBelow(mask) && !mask.IsBelow(node) && area.Contains(toArea.Point(node.Position()).XY())) {
            node.SetParent(mask, Engine::Keep::World);
        }
    }
}
