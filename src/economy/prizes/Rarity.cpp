/*
 * Describes rarities and their colours as content, and gives drawn prizes a readable form. The
 * font for a rarity's name is asked of the translator on each call and not stored here.
 */
#include "economy/prizes/Rarity.h"

#include "engine/base/Format.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Material.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"
#include "foundation/localization/Translator.h"

ULVARO_REGISTER(Rarity);

void Rarity::Describe(Engine::TypeBuilder<Rarity>& type) {
    type.Field("rarityName", &Rarity::rarityName, Redadaz::TranslateField{})
        .Field("level", &Rarity::level)
        .Field("value", &Rarity::value)
        .Field("colors", &Rarity::colors)
        .Field("revealNoise", &Rarity::revealNoise)
        .Field("defaultFontAsset", &Rarity::defaultFontAsset)
        .Field("fontMaterial", &Rarity::fontMaterial);
}

Redadaz::FontMaterial Rarity::FontMaterial() const {
    return Redadaz::Translator::Translate(defaultFontAsset, fontMaterial);
}

void RarePrize::Describe(Engine::TypeBuilder<RarePrize>& type) {
    type.Field("prize", &RarePrize::prize).Field("rarity", &RarePrize::rarity);
}

std::string RarePrize::ToString() const {
    // Needs both a prize and a rarity, so test the draw for emptiness first. The rarity appears by
    // its asset name, not by rarityName: a prize that prints as Sword, under an asset named Rare,
    // gives Sword(Rare).
    return Engine::Format("{}({})", prize->ToString(), rarity->Name());
}

ULVARO_REGISTER(RarityColors);

void RarityColors::RarityColor::Describe(Engine::TypeBuilder<RarityColor>& type) {
    type.Field("rarity", &RarityColor::rarity).Field("color", &RarityColor::color);
}

void RarityColors::Describe(Engine::TypeBuilder<RarityColors>& type) {
    type.Field("rarityColors", &RarityColors::rarityColors);
}

Engine::Color RarityColors::GetColor(ChancePrize::EnumeratedRarity rarity) const {
    // The first entry for a rarity wins. A list with just Legendary and Rare answers Unusual with
    // the clear colour instead of throwing.
    const auto entry = std::ranges::find(rarityColors, rarity, &RarityColor::rarity);
    return entry != rarityColors.end() ? entry->color : Engine::Color{0, 0, 0, 0};
}
