#pragma once

#include "economy/prizes/Prize.h"
#include "engine/math/Color.h"

/// Shows one prize in the style of its kind. Below an animated `PrizeDisplayManager` it makes an entrance.
class PrizeDisplay : public Engine::Component {
public:
    /// A ware's content that chooses the colour in which a stack of it is shown.
    struct PrizeDisplayColorProvider {
        virtual ~PrizeDisplayColorProvider() = default;
        virtual Engine::Color GetColor() const = 0;
    };

    static void Describe(Engine::TypeBuilder<PrizeDisplay>& type);

    void Display(std::shared_ptr<Prize> newPrize);
    /// How long the entrance takes, in seconds.
    virtual float GetAnimatedTime() const = 0;
    /// May be empty.
    virtual Engine::Ref<Engine::Sprite> GetPrizeTypeIcon() const { return typeIcon; }

protected:
    virtual void JustDisplay() = 0;
    virtual void DisplayAnimated() = 0;

    std::shared_ptr<Prize> prize;

private:
    Engine::Ref<Engine::Sprite> typeIcon;
};

/// Shows any prize, on a copy of the display that suits its kind.
class PrizeDisplayer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PrizeDisplayer>& type);

    void SetPrizeToDisplay(std::shared_ptr<Prize> prize) { prizeToDisplay = std::move(prize); }
    const std::shared_ptr<Prize>& PrizeToDisplay() const { return prizeToDisplay; }
    /// These replace what is shown, and give the new display.
    PrizeDisplay& DisplayPrize();
    PrizeDisplay& DisplayPrizeFor(std::shared_ptr<Prize> prize);
    /// The template for its prize.
    const PrizeDisplay& GetPrizeDisplay() const;

private:
    Engine::Ref<PrizeDisplay> currencyPrizeDisplay;
    Engine::Ref<PrizeDisplay> powerupPrizeDisplay;
    Engine::Ref<PrizeDisplay> accessoryPrizeDisplay;
    Engine::Ref<PrizeDisplay> multiWarePrizeDisplay;

    Engine::Ref<PrizeDisplay> prizeDisplay;
    std::shared_ptr<Prize> prizeToDisplay;
};
