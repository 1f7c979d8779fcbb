#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "engine/math/Color.h"
#include "goods/wallet/CurrencyAmount.h"

namespace Engine {
class Node;
class Sprite;
}  // namespace Engine

namespace Mercantile {

/// A unit that balances and prices are counted in, with the words and pictures that present it. The asset itself is
/// the currency's identity.
class Currency : public Engine::Asset {
public:
    enum class Discretion { Float, Integer };
    enum class CurrencyInfoType { Color, Image, Text, Template, Object };

    /// A named piece of presentation. Only the member that `type` names has a meaning.
    struct CurrencyInfo {
        static void Describe(Engine::TypeBuilder<CurrencyInfo>& type);

        std::string name;
        CurrencyInfoType type = CurrencyInfoType::Color;
        Engine::Color color;
        Engine::Ref<Engine::Sprite> image;
        std::string text;
        Engine::Ref<Engine::Node> templateObject;
        Engine::Ref<Engine::Asset> obj;
    };

    /// The image info that prices and counters show.
    static constexpr std::string_view kIcon = "Icon";

    static void Describe(Engine::TypeBuilder<Currency>& type);

    CurrencyAmount OfAmount(double amount) { return {amount, this}; }

    /// Each throws when the currency has no info of that kind and name.
    Engine::Color GetColorInfo(std::string_view name) const;
    Engine::Ref<Engine::Sprite> GetImageInfo(std::string_view name) const;
    const std::string& GetTextInfo(std::string_view name) const;
    Engine::Ref<Engine::Node> GetTemplateInfo(std::string_view name) const;

    Discretion discretion = Discretion::Float;
    std::string singularDescriptor;
    std::string pluralDescriptor;
    std::vector<CurrencyInfo> currencyInfos;

private:
    const CurrencyInfo& GetInfo(CurrencyInfoType type, std::string_view typeWord, std::string_view name) const;
};

void Describe(Engine::EnumBuilder<Currency::Discretion>& type);
void Describe(Engine::EnumBuilder<Currency::CurrencyInfoType>& type);

}  // namespace Mercantile
