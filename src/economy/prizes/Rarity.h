#pragma once

#include "economy/prizes/Prize.h"
#include "foundation/audio/Noise.h"
#include "foundation/core/Singleton.h"
#include "foundation/localization/FontConversion.h"
#include "ui/framework/ColorProfile.h"

/// How rare a drawn prize is: the look of its card, and what it is worth to a player who has no use for it.
class Rarity : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<Rarity>& type);

    /// For the name, in the present language.
    Redadaz::FontMaterial FontMaterial() const;

    std::string rarityName;
    /// Only orders the rarities for those who write content.
    int level = 0;
    /// The first amount is paid for a prize that is cashed in.
    std::vector<Mercantile::CurrencyAmount> value;
    Tamsel::ColorProfile::Field colors;
    /// Heard as a card of this rarity lands for the player to see; the plainer rarities have none.
    Brumo::Noise revealNoise;

private:
    Engine::Ref<Engine::Font> defaultFontAsset;
    Engine::Ref<Engine::Material> fontMaterial;
};

/// A prize with the rarity that it was drawn under. A draw that found nothing has no prize.
struct RarePrize {
    static void Describe(Engine::TypeBuilder<RarePrize>& type);

    explicit operator bool() const { return prize != nullptr; }
    /// The rarity's worth in currency. Throws when it has none.
    RarePrize CashIn() const { return {std::make_shared<Prize>(rarity->value.at(0)), rarity}; }
    std::string ToString() const;

    std::shared_ptr<Prize> prize;
    Engine::Ref<Rarity> rarity;
};

/// The colours of the three rarities that prize sets are sorted by.
class RarityColors : public Engine::Asset, public Singleton {
public:
    struct RarityColor {
        static void Describe(Engine::TypeBuilder<RarityColor>& type);

        ChancePrize::EnumeratedRarity rarity = ChancePrize::EnumeratedRarity::Legendary;
        Engine::Color color;
    };

    static inline Engine::Ref<RarityColors> Instance;

    static void Describe(Engine::TypeBuilder<RarityColors>& type);

    void Initialize() override { Instance = this; }
    /// Clear for a rarity that is not listed.
    Engine::Color GetColor(ChancePrize::EnumeratedRarity rarity) const;

private:
    std::vector<RarityColor> rarityColors;
};
