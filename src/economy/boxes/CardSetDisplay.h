#pragma once

#include "engine/scene/Node.h"

/// The place of one card. It has an `AnimatedDisplayer`, and may lie in a row that has one too.
class CardDisplayHolder : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CardDisplayHolder>& type);

    const Engine::Node& Target() const { return *target; }
    /// Brings up the place, and its row.
    void Prepare() const;

private:
    Engine::Ref<Engine::Node> target;
};

/// Deals out the holders below it in their order. Whenever it is enabled it hides them and returns all cards below it
/// to the pool.
class CardSetDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CardSetDisplay>& type);

    void Clear();
    /// These are empty past the last holder.
    Engine::Ref<CardDisplayHolder> GetCardDisplayHolder(std::size_t index) const;
    Engine::Ref<CardDisplayHolder> GetNextCardHolder();

private:
    void WhenLoaded() override;
    void WhenEnabled() override { Clear(); }

    std::vector<Engine::Ref<CardDisplayHolder>> cardDisplayHolders;
    std::size_t lastCardIndex = 0;
};
