/*
 * Deals out places for cards in order and brings each into view before its card flies in. The
 * holders are collected once on loading, and lastCardIndex walks along them until Clear starts the
 * set over.
 */
#include "economy/boxes/CardSetDisplay.h"

#include "economy/boxes/CardDisplay.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Layout.h"
#include "ui/framework/AnimatedDisplayer.h"

using Engine::Include;
using Tamsel::AnimatedDisplayer;

ULVARO_REGISTER(CardDisplayHolder);

void CardDisplayHolder::Describe(Engine::TypeBuilder<CardDisplayHolder>& type) {
    type.Field("target", &CardDisplayHolder::target);
}

void CardDisplayHolder::Prepare() const {
    // The search for a row starts at the parent, so that the holder's own displayer is not
    // mistaken for it.
    const Engine::Node& parent = *GetNode().Parent();
    if (const auto row = parent.FindAbove<AnimatedDisplayer>(Include::Inactive)) {
        row->Show();
    }
    GetNode().Find<AnimatedDisplayer>()->Show();
    // Comes after both are shown, so that the target already lies in its final place when the card
    // sets off.
    Engine::Layout::Rebuild(parent);
}

ULVARO_REGISTER(CardSetDisplay);

void CardSetDisplay::Describe(Engine::TypeBuilder<CardSetDisplay>& /*type*/) {}

void CardSetDisplay::WhenLoaded() {
    cardDisplayHolders = GetNode().FindAllBelow<CardDisplayHolder>(Include::Inactive);
}

void CardSetDisplay::Clear() {
    lastCardIndex = 0;
    // Cards lie below this node once MoveToHolder has attached them to a holder.
    for (const auto& card : GetNode().FindAllBelow<CardDisplay>(Include::Inactive)) {
        Zezideda::Pooler::Destroy(card->GetNode());
    }
    for (const auto& displayer : GetNode().FindAllBelow<AnimatedDisplayer>(Include::Inactive)) {
        displayer->SetHide();
    }
}

Engine::Ref<CardDisplayHolder> CardSetDisplay::GetCardDisplayHolder(std::size_t index) const {
    return index < cardDisplayHolders.size() ? cardDisplayHolders[index] : nullptr;
}

Engine::Ref<CardDisplayHolder> CardSetDisplay::GetNextCardHolder() {
    const auto holder = GetCardDisplayHolder(lastCardIndex);
    // The index stops at the end: with three holders, a fourth call returns nothing and leaves it
    // at 3.
    if (holder) {
        ++lastCardIndex;
    }
    return holder;
}
