#include "engine/graphics/Sprite.h"

#include <fstream>
#include <sstream>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

/// The text after `name="`, to read numbers from; empty when the tag has no such attribute.
std::istringstream AttributeOf(const std::string& tag, std::string_view name) {
    const std::string opening = Format(" {}=\"", name);
    const std::size_t place = tag.find(opening);
    return std::istringstream(place == std::string::npos ? "" : tag.substr(place + opening.size()));
}

}  // namespace

ULVARO_REGISTER(Sprite);

void Sprite::Describe(TypeBuilder<Sprite>& /*type*/) {}

std::unique_ptr<Sprite> Sprite::Import(const std::string& assetFolder, const std::string& name) {
    std::ifstream source(Format("{}/{}.svg", assetFolder, name));
    std::string tag;
    while (std::getline(source, tag, '>') && tag.find("<svg") == std::string::npos) {
    }
    auto sprite = std::make_unique<Sprite>();
    AttributeOf(tag, "width") >> sprite->size.x;
    AttributeOf(tag, "height") >> sprite->size.y;
    if (sprite->size.x <= 0 || sprite->size.y <= 0) {
        throw std::invalid_argument(Format("the picture {}.svg is missing or has no size", name));
    }
    AttributeOf(tag, "data-pivot") >> sprite->pivot.x >> sprite->pivot.y;
    AttributeOf(tag, "data-border") >> sprite->borderMin.x >> sprite->borderMax.y >> sprite->borderMax.x >>
        sprite->borderMin.y;
    return sprite;
}

Picture Sprite::ReadPixels() const {
    return Picture::ReadPng(Format("{}/baked/{}.png", InstalledFolder(), ContentName()));
}

const Region& Sprite::GetRegion() const {
    if (!region) {
        region = Shared<Atlas>().White();
        Guarded([this] {
            Picture pixels = ReadPixels();
            pixels.Premultiply();
            region = Shared<Atlas>().Add(pixels);
        });
    }
    return *region;
}

}  // namespace Engine
