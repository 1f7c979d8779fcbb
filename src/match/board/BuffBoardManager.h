#pragma once

#include "match/board/GameModeManager.h"
#include "match/board/PlayerBuff.h"
#include "match/board/Rule.h"
#include "match/modes/Recyclable.h"

class Ball;

/// In a duel that has buffs, gives each side those of the stones in its loadout for the whole game, and makes these
/// stones glow while their buff acts.
class BuffBoardManager : public Engine::Component,
                         public GameModeManager::GameModeListener,
                         public Recyclable,
                         public PlayerBuff::BuffActivatedListener {
public:
    static void Describe(Engine::TypeBuilder<BuffBoardManager>& type);

    /// The stones on the buff's side whose type carries it.
    static std::vector<Engine::Ref<Ball>> GetPlayerBallsWithBuff(const PlayerBuff& playerBuff);
    static bool IsBallTypeAvailableForPlayer(const Player& player, const Ball& ball);
    static void ConvertBallToTypeAvailableForPlayer(const Player& player, Ball& ball);

    void ActivateBuffForPlayer(Player& player, PlayerBuff& templateObject);
    std::vector<Engine::Ref<PlayerBuff>> GetBuffInstances(const PlayerBuff& templateObject) const;
    void OnRecycle() override;

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}
    void OnBuffActivated(PlayerBuff& playerBuff) override;
    void OnBuffActivationComplete(PlayerBuff& playerBuff) override;

    std::vector<Engine::Ref<PlayerBuff>> buffInstances;
};

/// Marks the place of buffs among the rules. It has no behaviour.
class BuffRule : public Rule {
public:
    static void Describe(Engine::TypeBuilder<BuffRule>& type);
};
