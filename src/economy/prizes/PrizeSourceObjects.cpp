/*
 * Wraps prize sources as assets that other content can share, and keeps sets of prizes in step
 * with the wares that name them. A set holds an editable list and a second copy inside its
 * provider, from which it draws; UpdateSet carries the first over to the second. PrizeSetElement
 * works from the ware's side: it edits the lists of the sets concerned and calls UpdateSet after
 * each change.
 */
#include "economy/prizes/PrizeSourceObjects.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(PrizeProviderObject);

void PrizeProviderObject::Describe(Engine::TypeBuilder<PrizeProviderObject>& type) {
    type.Base<PrizeSourceObject>().Field("prizeSource", &PrizeProviderObject::prizeSource);
}

ULVARO_REGISTER(PrizeSetProviderObject);

void PrizeSetProviderObject::Describe(Engine::TypeBuilder<PrizeSetProviderObject>& type) {
    type.Base<PrizeSourceObject>()
        .Field("rarity", &PrizeSetProviderObject::rarity)
        .Field("prizes", &PrizeSetProviderObject::prizes);
}

void PrizeSetProviderObject::UpdateSet() {
    std::ranges::stable_sort(prizes, {}, [](const auto& prize) { return prize->ware ? prize->ware->Name() : ""; });
    // Draws read the provider's copy, so an edit to the list has no effect on them until this
    // runs. The rarity goes along because the provider attaches its own to what it draws.
    prizeSetProvider.prizes = prizes;
    prizeSetProvider.rarity = rarity;
}

ULVARO_REGISTER(ProviderCondition);

void ProviderCondition::Describe(Engine::TypeBuilder<ProviderCondition>& type) {
    type.Field("condition", &ProviderCondition::condition);
}

ULVARO_REGISTER(CumulativePrizeSourceObject);

void CumulativePrizeSourceObject::Describe(Engine::TypeBuilder<CumulativePrizeSourceObject>& type) {
    type.Base<PrizeSourceObject>()
        .Field("prizeProviderChances", &CumulativePrizeSourceObject::prizeProviderChances)
        .Field("providerConditions", &CumulativePrizeSourceObject::providerConditions);
}

RarePrize CumulativePrizeSourceObject::GetPrize() const {
    // With no conditions listed this holds at once.
    if (!std::ranges::all_of(providerConditions, [](const auto& each) { return each->condition.IsSatisfied(); })) {
        return {};
    }
    // Counts from 0 through the limit of 5, so there are at most six draws: the first and five
    // repeats. Each chooses a source anew, so one empty source need not empty the result.
    for (int draw = 0; draw <= kRedrawLimit; ++draw) {
        if (RarePrize drawn = CumulativePrizeProvider::DrawPrize(prizeProviderChances)) {
            return drawn;
        }
    }
    return {};
}

ULVARO_REGISTER(PrizeSetElement);

void PrizeSetElement::PrizeElement::Describe(Engine::TypeBuilder<PrizeElement>& builder) {
    builder.Field("type", &PrizeElement::type).Field("set", &PrizeElement::set);
}

void PrizeSetElement::Describe(Engine::TypeBuilder<PrizeSetElement>& type) {
    type.Field("prizeElements", &PrizeSetElement::prizeElements);
}

void PrizeSetElement::UpdateSets() {
    const auto wares = Mercantile::Ware::Wares();
    // The ware is recognised by its content: its component must sit on the same node as this
    // element.
    const auto ware = std::ranges::find_if(
        wares, [this](const auto& each) { return each->component && &each->component->GetNode() == &GetNode(); });
    // Leaving here keeps the remembered sets for a later call.
    if (ware == wares.end()) {
        return;
    }
    const auto isOfWare = [&](const auto& prize) { return prize->type == Prize::Type::Ware && prize->ware == *ware; };
    // The remembered sets are moved out first, so that the second loop can refill the member from
    // scratch. If A and B were remembered and B and C are named now, A loses the ware, B keeps it
    // and C gains it.
    for (const auto& set : std::exchange(prizeProviders, {})) {
        if (std::ranges::count(prizeElements, set, &PrizeElement::set) == 0) {
            std::erase_if(set->prizes, isOfWare);
            set->UpdateSet();
        }
    }
    for (const PrizeElement& element : prizeElements) {
        // Keeps a repeated call from adding a second prize. The set is remembered even if it
        // already had the ware, so dropping it from the elements later still takes the ware out.
        if (std::ranges::none_of(element.set->prizes, isOfWare)) {
            element.set->prizes.push_back(std::make_shared<Prize>(*ware));
            element.set->UpdateSet();
        }
        prizeProviders.push_back(element.set);
    }
}
