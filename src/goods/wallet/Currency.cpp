/*
 * Describes the currency asset to reflection and looks up its pieces of presentation. The four
 * getters differ in the kind they ask for and the member they return; all of them go through
 * GetInfo, which scans currencyInfos and throws when nothing matches.
 */
#include "goods/wallet/Currency.h"

#include "engine/base/Format.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Mercantile {

ULVARO_REGISTER(Currency);

void Describe(Engine::EnumBuilder<Currency::Discretion>& type) {
    type.Names({"Float", "Integer"});
}

// The names stand in the order of the enumerators, so a new enumerator needs its name at the same
// place.
void Describe(Engine::EnumBuilder<Currency::CurrencyInfoType>& type) {
    type.Names({"Color", "Image", "Text", "Template", "Object"});
}

void Currency::CurrencyInfo::Describe(Engine::TypeBuilder<CurrencyInfo>& type) {
    type.Field("name", &CurrencyInfo::name)
        .Field("type", &CurrencyInfo::type)
        .Field("color", &CurrencyInfo::color)
        .Field("image", &CurrencyInfo::image)
        .Field("text", &CurrencyInfo::text)
        .Field("templateObject", &CurrencyInfo::templateObject)
        .Field("obj", &CurrencyInfo::obj);
}

void Currency::Describe(Engine::TypeBuilder<Currency>& type) {
    type.Field("discretion", &Currency::discretion)
        .Field("singularDescriptor", &Currency::singularDescriptor)
        .Field("pluralDescriptor", &Currency::pluralDescriptor)
        .Field("currencyInfos", &Currency::currencyInfos);
}

Engine::Color Currency::GetColorInfo(std::string_view name) const {
    return GetInfo(CurrencyInfoType::Color, "color", name).color;
}

Engine::Ref<Engine::Sprite> Currency::GetImageInfo(std::string_view name) const {
    return GetInfo(CurrencyInfoType::Image, "image", name).image;
}

// The reference points into currencyInfos, so it must not be kept across a change to that list.
const std::string& Currency::GetTextInfo(std::string_view name) const {
    return GetInfo(CurrencyInfoType::Text, "text", name).text;
}

Engine::Ref<Engine::Node> Currency::GetTemplateInfo(std::string_view name) const {
    return GetInfo(CurrencyInfoType::Template, "template", name).templateObject;
}

// Kind and name must both match, so a Color and an Image may share a name. The first match wins,
// and letter case counts. typeWord serves only the message: a missing image gives "Currency image
// info 'Icon' not found."
const Currency::CurrencyInfo& Currency::GetInfo(CurrencyInfoType type, std::string_view typeWord,
                                                std::string_view name) const {
    for (const CurrencyInfo& info : currencyInfos) {
        if (info.type == type && info.name == name) {
            return info;
        }
    }
    throw std::invalid_argument(Engine::Format("Currency {} info '{}' not found.", typeWord, name));
}

}  // namespace Mercantile
