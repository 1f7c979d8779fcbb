#pragma once

#include "economy/prizes/PrizeSource.h"
#include "foundation/core/ValueCondition.h"

/// One kind of reward box: how it looks, what opens it, and how its prizes are drawn.
class GachaBox : public Engine::Asset {
public:
    struct Art {
        static void Describe(Engine::TypeBuilder<Art>& type);

        Engine::Ref<Engine::Sprite> icon;
        Engine::Ref<Engine::Sprite> closedBox;
        /// The lid is optional, for an open box that is drawn in two parts.
        Engine::Ref<Engine::Sprite> openLid;
        Engine::Ref<Engine::Sprite> openBottom;
        /// The template of what lies behind the box as it opens.
        Engine::Ref<Engine::Node> background;
    };

    struct PrizeSourceChance {
        static constexpr float kChanceMax = 100;

        static void Describe(Engine::TypeBuilder<PrizeSourceChance>& type);

        PrizeSource source;
        /// Of each draw, in percent.
        float chance = kChanceMax;
        Core::IntGeneratedValue draws = Core::IntGeneratedValue::Constant(1);
    };

    /// A test of the campaign level, or of how often a box has been opened.
    struct Condition {
        enum class Type { Level, BoxesOpened };

        static void Describe(Engine::TypeBuilder<Condition>& builder);

        bool IsSatisfied() const;

        Type type = Type::Level;
        Core::IntValueCondition level;
        Core::IntValueCondition boxes;
        Engine::Ref<GachaBox> boxType;
    };

    static void Describe(Engine::TypeBuilder<GachaBox>& type);

    /// The random prizes, source by source, and then the specific ones. Empty draws are left out.
    std::vector<RarePrize> DrawPrizes() const;

    std::string boxName;
    /// What it takes to open it as the star box.
    int unlockStars = 0;
    Art art;
    Mercantile::CurrencyAmount price;
    Tamsel::ColorProfile::Field colors;

private:
    void WhenLoaded() override;

    std::vector<PrizeSourceChance> prizeSources;
    std::vector<RarePrize> specificPrizes;
};

void Describe(Engine::EnumBuilder<GachaBox::Condition::Type>& type);

/// The thing on screen that a box flies from when it is opened.
struct GachaBoxOpener {
    virtual ~GachaBoxOpener() = default;
    virtual const Engine::Node& BoxDisplayMoveSource() const = 0;
};
