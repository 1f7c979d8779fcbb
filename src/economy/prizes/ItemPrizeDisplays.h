#pragma once

#include "economy/prizes/PrizeDisplay.h"
#include "goods/prizes/Tinted.h"

namespace Engine {
class Clip;
class Image;
class Label;
}  // namespace Engine

/// Shows a stack: the ware's picture, and how many.
class MultiWarePrizeDisplay : public PrizeDisplay {
public:
    static void Describe(Engine::TypeBuilder<MultiWarePrizeDisplay>& type);

    float GetAnimatedTime() const override { return 0; }

private:
    void JustDisplay() override;
    void DisplayAnimated() override { JustDisplay(); }

    Engine::Ref<Engine::Image> multiWareImage;
    Engine::Ref<Engine::Label> amountText;
};

/// Shows a picture over a glow, and enters with a clip.
class GlowingPrizeDisplay : public PrizeDisplay {
public:
    static void Describe(Engine::TypeBuilder<GlowingPrizeDisplay>& type);

    float GetAnimatedTime() const override;

protected:
    /// The glow keeps its alpha.
    void TintPrize(Engine::Color color) const;

    Engine::Ref<Engine::Image> image;

private:
    void DisplayAnimated() override;

    Engine::Ref<Engine::Image> glow;
    Engine::Ref<Engine::Clip> showAnimation;
};

/// Shows a ware, with a mark if the player owns it already.
class AccessoryPrizeDisplay : public GlowingPrizeDisplay {
public:
    using Tinted = ::Tinted;

    struct TypeIcon {
        static void Describe(Engine::TypeBuilder<TypeIcon>& type);

        std::string tag;
        Engine::Ref<Engine::Sprite> icon;
    };

    static void Describe(Engine::TypeBuilder<AccessoryPrizeDisplay>& type);

    Engine::Ref<Engine::Sprite> GetPrizeTypeIcon() const override;

private:
    void JustDisplay() override;

    /// By the tag of the ware's content.
    std::vector<TypeIcon> typeIcons;
    Engine::Ref<Engine::Node> claimed;
};

/// Shows a powerup that is being unlocked, with its name.
class PowerupPrizeDisplay : public GlowingPrizeDisplay {
public:
    static void Describe(Engine::TypeBuilder<PowerupPrizeDisplay>& type);

private:
    void JustDisplay() override;

    Engine::Ref<Engine::Label> powerupName;
};
