/*
 * Chooses how a prize is shown and when it makes an entrance. `PrizeDisplayer` picks a template by
 * the prize's type, puts a copy below its own node and hands it the prize; `PrizeDisplay` then
 * looks upwards for a manager to decide between the entrance and the still picture.
 */
#include "economy/prizes/PrizeDisplay.h"

#include "economy/prizes/PrizeDisplayManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(PrizeDisplay);

void PrizeDisplay::Describe(Engine::TypeBuilder<PrizeDisplay>& type) {
    type.Field("typeIcon", &PrizeDisplay::typeIcon);
}

void PrizeDisplay::Display(std::shared_ptr<Prize> newPrize) {
    prize = std::move(newPrize);
    const auto manager = GetNode().FindAbove<PrizeDisplayManager>();
    // The entrance needs both an animated manager above and an active node; in every other case
    // the finished state appears at once.
    if (manager && manager->IsAnimated() && GetNode().IsActiveInScene()) {
        DisplayAnimated();
    } else {
        JustDisplay();
    }
}

ULVARO_REGISTER(PrizeDisplayer);

void PrizeDisplayer::Describe(Engine::TypeBuilder<PrizeDisplayer>& type) {
    type.Field("currencyPrizeDisplay", &PrizeDisplayer::currencyPrizeDisplay)
        .Field("powerupPrizeDisplay", &PrizeDisplayer::powerupPrizeDisplay)
        .Field("accessoryPrizeDisplay", &PrizeDisplayer::accessoryPrizeDisplay)
        .Field("multiWarePrizeDisplay", &PrizeDisplayer::multiWarePrizeDisplay);
}

PrizeDisplay& PrizeDisplayer::DisplayPrize() {
    if (prizeDisplay) {
        Engine::DestroyNow(prizeDisplay->GetNode());
    }
    // The copy goes below this node, so that its search upwards can reach the manager.
    prizeDisplay = Engine::Instantiate(GetPrizeDisplay(), GetNode());
    prizeDisplay->Display(prizeToDisplay);
    return *prizeDisplay;
}

PrizeDisplay& PrizeDisplayer::DisplayPrizeFor(std::shared_ptr<Prize> prize) {
    SetPrizeToDisplay(std::move(prize));
    return DisplayPrize();
}

const PrizeDisplay& PrizeDisplayer::GetPrizeDisplay() const {
    // The prize must have been set before, as its type selects the template.
    switch (prizeToDisplay->type) {
        case Prize::Type::Currency: return *currencyPrizeDisplay;
        case Prize::Type::Powerup: return *powerupPrizeDisplay;
        case Prize::Type::Ware: return *accessoryPrizeDisplay;
        case Prize::Type::MultiWare: return *multiWarePrizeDisplay;
    }
    throw std::logic_error("Undefined prize type");
}
