#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Clip;
}

class BuffBoardManager;
class GameMode;
class MoveBoardManager;
class Player;
class PointRankBoardManager;
class PowerupBoardManager;
class RoundBoardManager;
class RuleBoardManager;
class Slot;
class TimedTurnsBoardManager;
class TurnBoardManager;

/// The root of one playing table. The sides and one of each board manager lie below it, and it answers the questions
/// that concern them all: whose side is whose, who follows whom, who leads.
///
/// The table is on a page that starts hidden, so its parts find each other when they are loaded, not when created.
class Board : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Board>& type);

    /// Each gives the first such side, or none.
    Engine::Ref<Player> GetPlayerControlledPlayer() const;
    Engine::Ref<Player> GetPseudoControlledPlayer() const;
    Engine::Ref<Player> GetRemoteControlledPlayer() const;

    /// -1 for a player that is not on the board.
    int IndexOf(Engine::Ref<Player> player) const;
    /// Wraps both ways.
    Engine::Ref<Player> GetPlayerAfter(Engine::Ref<Player> player, int count) const;
    Engine::Ref<Player> GetNextPlayer(Engine::Ref<Player> player) const { return GetPlayerAfter(player, 1); }
    /// By the stones in the store. Ties go to the later side, for both.
    Engine::Ref<Player> GetLeadingPlayer() const;
    Engine::Ref<Player> GetTrailingPlayer() const;

    std::vector<Engine::Ref<Slot>> GetAllSlots() const;
    void DisableAllSlots() const;
    void InitiateMove(Player& /*player*/, Slot& /*slot*/) {}
    /// Lets the whole board answer an event with a clip, if it has a clip player.
    void PlayAnimation(Engine::Ref<Engine::Clip> clip) const;

    /// In scene order, which is the order of turns.
    std::vector<Engine::Ref<Player>> players;
    Engine::Ref<TurnBoardManager> turnManager;
    Engine::Ref<RuleBoardManager> ruleManager;
    Engine::Ref<MoveBoardManager> moveManager;
    Engine::Ref<PowerupBoardManager> powerupManager;
    Engine::Ref<TimedTurnsBoardManager> timedTurnsManager;
    Engine::Ref<RoundBoardManager> roundBoardManager;
    Engine::Ref<PointRankBoardManager> pointRankBoardManager;
    Engine::Ref<BuffBoardManager> buffBoardManager;
    Engine::Ref<GameMode> gameMode;

private:
    void WhenLoaded() override;

    template <class Condition>
    Engine::Ref<Player> FirstPlayer(Condition condition) const;
};
