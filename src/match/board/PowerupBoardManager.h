#pragma once

#include "match/board/GameModeManager.h"
#include "match/modes/Recyclable.h"

class Powerup;

/// Holds the catalogue of powerups, one template for each kind, and makes a game's copies of them as its own children.
/// Those stop when the game ends, and go when the board is reset.
class PowerupBoardManager : public Engine::Component, public GameModeManager::GameModeListener, public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<PowerupBoardManager>& type);

    /// Each of these gives none for none.
    Engine::Ref<Powerup> MakePowerup(Engine::Ref<Powerup> templateObject) const;
    /// The catalogue's entry of the same kind.
    Engine::Ref<Powerup> GetPowerupTemplateOf(Engine::Ref<Powerup> powerup) const;
    /// The entry for one of these; a kind that is given twice is twice as likely.
    Engine::Ref<Powerup> GetRandomPowerupWithin(const std::vector<Engine::Ref<Powerup>>& given) const;
    Engine::Ref<Powerup> GetRandomPowerup() const { return GetRandomPowerupWithin(powerups); }

    void OnRecycle() override;

    std::vector<Engine::Ref<Powerup>> powerups;

private:
    void WhenStarted() override { GameModeManager::Instance()->AddGameModeListener(this); }
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
};
