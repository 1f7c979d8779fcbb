/*
 * Describes a kind of reward box and draws its prizes. Loading first corrects the draw counts;
 * DrawPrizes then rolls for each source, adds the specific prizes and drops the empty ones.
 * Conditions are tested apart from this, against the challenger's level or the manager's count of
 * opened boxes.
 */
#include "economy/boxes/GachaBox.h"

#include "economy/boxes/GachaManager.h"
#include "economy/prizes/Challenger.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"
#include "foundation/localization/TranslateField.h"

ULVARO_REGISTER(GachaBox);

void GachaBox::Art::Describe(Engine::TypeBuilder<Art>& type) {
    type.Field("icon", &Art::icon)
        .Field("closedBox", &Art::closedBox)
        .Field("openLid", &Art::openLid)
        .Field("openBottom", &Art::openBottom)
        .Field("background", &Art::background);
}

void GachaBox::PrizeSourceChance::Describe(Engine::TypeBuilder<PrizeSourceChance>& type) {
    type.Field("source", &PrizeSourceChance::source)
        .Field("chance", &PrizeSourceChance::chance)
        .Field("draws", &PrizeSourceChance::draws);
}

void Describe(Engine::EnumBuilder<GachaBox::Condition::Type>& type) {
    type.Names({"Level", "BoxesOpened"});
}

void GachaBox::Condition::Describe(Engine::TypeBuilder<Condition>& builder) {
    builder.Field("type", &Condition::type)
        .Field("level", &Condition::level)
        .Field("boxes", &Condition::boxes)
        .Field("boxType", &Condition::boxType);
}

bool GachaBox::Condition::IsSatisfied() const {
    // Only the fields of the chosen type are read. For BoxesOpened, boxType must be set, since it
    // is dereferenced.
    return type == Type::Level ? level.IsValid(Challenger::CurrentLevel())
                               : boxes.IsValid(GachaManager::Instance()->GetBoxesOpened(*boxType));
}

void GachaBox::Describe(Engine::TypeBuilder<GachaBox>& type) {
    type.Field("boxName", &GachaBox::boxName, Redadaz::TranslateField{})
        .Field("unlockStars", &GachaBox::unlockStars)
        .Field("art", &GachaBox::art)
        .Field("price", &GachaBox::price)
        .Field("colors", &GachaBox::colors)
        .Field("prizeSources", &GachaBox::prizeSources)
        .Field("specificPrizes", &GachaBox::specificPrizes);
}

void GachaBox::WhenLoaded() {
    for (PrizeSourceChance& entry : prizeSources) {
        // A constant of 0 becomes 1, while 3 stays 3, so an entry with a constant count is drawn
        // at least once.
        entry.draws.constant = std::max(entry.draws.constant, 1);
    }
}

std::vector<RarePrize> GachaBox::DrawPrizes() const {
    std::vector<RarePrize> prizes;
    for (const auto& [source, chance, draws] : prizeSources) {
        // The number of draws is fetched once per source, before the first pass, so a generated
        // count cannot change midway.
        for (int left = draws.GetValue(); left > 0; --left) {
            // Each draw rolls by itself. Three draws at 50 percent roll three times against 0.5
            // and give from none to three prizes.
            if (Core::Roll(chance / PrizeSourceChance::kChanceMax)) {
                prizes.push_back(source.GetPrize());
            }
        }
    }
    // These skip the roll. They are copied, so the box keeps its list for the next opening.
    prizes.insert(prizes.end(), specificPrizes.begin(), specificPrizes.end());
    // Done last, so that it clears empty entries from both lists; the result may be empty.
    std::erase_if(prizes, [](const RarePrize& drawn) { return !drawn; });
    return prizes;
}
