#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/engine/board/Player.h"
#include "game/engine/modes/GameModeManager.h"
#include "game/engine/turns/TurnBoardManager.h"
#include "rules/DuelSowing.h"
#include "wire/BotDuels.h"

/// Tells the server of every duel against a bot, which only the game plays: a ticket before the duel starts, which
/// charges the rank as any duel's start does, and the duel's record at its end, which the server replays by the rules
/// before it settles the duel. It sits before the rank manager, so that the backend hears of the duel's start before
/// the charged rank and of its end before the redeemed one.
class BotDuelRecorder : public Engine::Component,
                        public GameModeManager::GameModeListener,
                        public Player::ActionInitiatedListener,
                        public Player::ActionCompleteListener,
                        public TurnBoardManager::TurnListener {
public:
    static void Describe(Engine::TypeBuilder<BotDuelRecorder>& type);

    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    /// A sowing as it starts; a powerup once it has changed the board.
    void OnActionInitiated(PlayerActionIndex playerActionIndex) override;
    void OnActionComplete(PlayerActionIndex playerActionIndex) override;
    void OnTurn(Player& player) override;

    /// The record of the duel so far, for tests.
    const Wire::BotDuels::Record& Record() const { return record; }
    /// The ticket that the server gave this duel, or none yet.
    const std::optional<std::string>& Ticket() const { return ticket; }

private:
    void WhenStarted() override;
    void WhenDestroyed() override;

    void Listen(bool on);
    Wire::BotDuels::Counts Counts() const;
    void AskTicket(const std::string& forGame);
    /// Records the turn passing when `side` moves where the model has the other side to move.
    void PassTo(int side);
    /// Records a top-up when the board is no longer the model's.
    void CatchUp(const Wire::BotDuels::Counts& now);

    Engine::Ref<Board> board;
    bool listening = false;
    bool opened = false;
    Wire::BotDuels::Record record;
    std::optional<std::string> ticket;
    /// The duel whose ticket was asked for; an answer for another is dropped.
    std::string gameId;
    /// The board as the rules see it after each step, to find where something else changed it.
    MindBoard model;
    DuelSowing sow;
};
