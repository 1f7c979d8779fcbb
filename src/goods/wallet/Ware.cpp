/*
 * Describes wares and their stacks to the reflection system and resolves what a ware refers to. An
 * asset ware yields its content straight from its asset; a template ware goes through
 * TemplateNode, which insists on a component. Nothing is cached, so a changed content shows at the
 * next call.
 */
#include "goods/wallet/Ware.h"

#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"

namespace Mercantile {

ULVARO_REGISTER(Ware);

void Describe(Engine::EnumBuilder<Ware::Type>& type) {
    type.Names({"Template", "Asset"});
}

void MultiWare::Describe(Engine::TypeBuilder<MultiWare>& type) {
    type.Field("tag", &MultiWare::tag).Field("ware", &MultiWare::ware).Field("amount", &MultiWare::amount);
}

std::string MultiWare::ToString() const {
    // The empty stack that failed look-ups return prints as an empty string.
    return ware ? ware->Name() : "";
}

void MultiWareBase::Describe(Engine::TypeBuilder<MultiWareBase>& type) {
    type.Field("tag", &MultiWareBase::tag).Field("ware", &MultiWareBase::ware);
}

void Ware::Describe(Engine::TypeBuilder<Ware>& builder) {
    builder.Field("image", &Ware::image)
        .Field("price", &Ware::price)
        .Field("type", &Ware::type)
        .Field("kind", &Ware::type, Engine::Transient{})  // In an asset file the word "type" names the class.
        .Field("tag", &Ware::tag)
        .Field("component", &Ware::component)
        .Field("assetTag", &Ware::assetTag)
        .Field("asset", &Ware::asset)
        .Field("multiWare", &Ware::multiWare);
}

std::vector<Engine::Ref<Ware>> Ware::Wares() {
    return Engine::Content().Assets<Ware>();
}

// Unlike GetActiveTag, which reads a stored field, this asks the content itself, and so throws for
// a template ware without a component.
std::string Ware::GetTag() const {
    const Engine::Ref<Content> content = GetContent<Content>();
    return content ? content->GetTag() : "";
}

const Engine::Node& Ware::TemplateNode() const {
    // GetContent comes here only for template wares, so an asset ware may leave its component
    // empty.
    if (!component) {
        throw std::invalid_argument("Ware " + Name() + " is set to a template but holds no component");
    }
    return component->GetNode();
}

}  // namespace Mercantile
