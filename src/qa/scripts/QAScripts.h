#pragma once

#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"

// Floating QA buttons on screens of the game. They act only when pressed while "QA Mode" is on.
namespace Zekko {

/// "+" and "-" beside a currency counter: add or spend `amount` of its currency.
class CurrencyQAScript : public Engine::Component, public Testable {
public:
    static void Describe(Engine::TypeBuilder<CurrencyQAScript>& type);

    void IncreaseCurrency();
    /// With too little, the wallet's insufficient-funds listeners hear of it and nothing is spent.
    void DecreaseCurrency();

    int amount = 0;
};

/// "+" and "-" beside the point-rank stars of a game: 20 points more or less.
class PointRankQAScript : public Engine::Component, public Testable {
public:
    static void Describe(Engine::TypeBuilder<PointRankQAScript>& type);

    void IncreasePointRank() { AddPoints(20); }
    void DecreasePointRank() { AddPoints(-20); }

private:
    static void AddPoints(float points);
};

/// "+" and "-" on a powerup's cell: one more or one fewer in the player's inventory.
class PowerupQAScript : public Engine::Component, public Testable {
public:
    static void Describe(Engine::TypeBuilder<PowerupQAScript>& type);

    void IncreasePowerupAmount();
    void DecreasePowerupAmount();

private:
    /// The cells are made after the overlay has looked, so it looks again.
    void WhenStarted() override;
    void RefreshList() const;
};

/// "Win" and "Lose" in a game: end it now.
class VictoryQAScript : public Engine::Component, public Testable {
public:
    static void Describe(Engine::TypeBuilder<VictoryQAScript>& type);

    void Win();
    void Lose();
};

}  // namespace Zekko
