/*
 * Keeps a step-by-step record of a multiplayer duel against a bot and sends it to the server. A
 * duel's start resets the state, begins to listen to the players and turns, and asks for a ticket;
 * the first turn stores the opening board, and later turns, sowings and powerups add steps. A
 * model is moved along with the record, and where the real board or the side to move differs from
 * it, the difference becomes a step of its own. The duel's end adds the outcome and sends the
 * record if the ticket has come. An empty `gameId` means that no duel is being recorded.
 */
#include "online/multiplayer/BotDuelRecorder.h"

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/services/Backend.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Move.h"
#include "match/board/MoveIndex.h"
#include "match/board/Powerup.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"
#include "match/board/VictoryRule.h"
#include "match/modes/GameResults.h"
#include "online/multiplayer/MultiplayerBotManager.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "rules/BoardCounts.h"

namespace BotDuels = Wire::BotDuels;

ULVARO_REGISTER(BotDuelRecorder);

void BotDuelRecorder::Describe(Engine::TypeBuilder<BotDuelRecorder>& /*type*/) {}

void BotDuelRecorder::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Multiplayer);
}

void BotDuelRecorder::WhenDestroyed() {
    Listen(false);
    if (const auto modes = GameModeManager::Instance())
        modes->RemoveGameModeListener<Duel>(this);
}

// Does nothing when the wanted state already holds, so repeated calls do not add or remove the
// listeners twice. It works on the current `board`, so it must be switched off before `board` gets
// another value.
void BotDuelRecorder::Listen(bool on) {
    if (on == listening || !board)
        return;
    listening = on;
    for (const Engine::Ref<Player>& player : board->players) {
        if (!player)
            continue;
        if (on) {
            player->AddActionInitiatedListener(this);
            player->AddActionCompleteListener(this);
        } else {
            player->RemoveActionInitiatedListener(this);
            player->RemoveActionCompleteListener(this);
        }
    }
    if (on) {
        board->turnManager->AddTurnListener(this);
    } else {
        board->turnManager->RemoveTurnListener(this);
    }
}

// Reads the real board, not the model. Both players must exist; OnGameModeStart checks their
// number before it starts to listen.
BotDuels::Counts BotDuelRecorder::Counts() const {
    BotDuels::Counts counts{};
    for (int side = 0; side < MindBoard::kSides; ++side) {
        const Player& player = *board->players.at(static_cast<std::size_t>(side));
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot) {
            counts[CountIndex(side, slot)] = player.slots.at(static_cast<std::size_t>(slot))->GetNumberOfBalls();
        }
    }
    return counts;
}

void BotDuelRecorder::OnGameModeStart(GameMode& gameMode) {
    // Must come before `board` is replaced, or the players of the old board would keep this
    // listener.
    Listen(false);
    board = gameMode.board;
    ticket.reset();
    opened = false;
    record = {};
    const auto session = MultiplayerManager::Instance();
    const RemoteDuel* duel = session ? session->remoteDuel.get() : nullptr;
    // A duel against a person, or a board with another number of players, is not recorded: with
    // `gameId` empty, OnGameModeEnd sends nothing.
    if (!board || !duel || !duel->Opponent || !MultiplayerBotManager::IsBot(*duel->Opponent) ||
        board->players.size() != MindBoard::kSides) {
        gameId.clear();
        return;
    }
    gameId = gameMode.GameId;
    record.human = board->IndexOf(board->GetPlayerControlledPlayer());
    // The index of the reversed side: 1 when the second player has `reverseOrder`, otherwise 0.
    // OnTurn marks that side in the model.
    record.reversed = board->players[1]->reverseOrder ? 1 : 0;
    Listen(true);
    AskTicket(gameId);
}

void BotDuelRecorder::AskTicket(const std::string& forGame) {
    auto* backend = Engine::Provided<Engine::BackendService>();
    if (backend == nullptr)
        return;
    backend->CallRoute(
        std::string(BotDuels::kTicketRoute), BotDuels::TicketRequest{.gameId = forGame}.Write().Dump(),
        Engine::TiedTo(*this, [this, forGame](const Engine::BackendResult<std::string>& result) {
            // The answer can come after this duel has ended, when `gameId` is empty, or after
            // another has begun; it must not become that duel's ticket.
            if (forGame != gameId)
                return;
            if (!result.Succeeded()) {
                Engine::Log::Warning("The server gave no ticket for the duel against the bot: " + result.failure);
                return;
            }
            // A reply that does not parse throws. Caught here, it leaves `ticket` empty: the
            // recording goes on, but the record is not sent at the end.
            try {
                ticket = BotDuels::Ticket::Read(Engine::JsonValue::Parse(*result.value)).ticket;
            } catch (const std::exception& invalid) {
                Engine::Log::Warning(std::string("The bot duel's ticket does not read: ") + invalid.what());
            }
        }));
}

void BotDuelRecorder::OnTurn(Player& player) {
    const BotDuels::Counts now = Counts();
    if (!opened) {
        // The first turn's board is the opening, whoever set its stones.
        opened = true;
        record.opening = now;
        record.first = board->IndexOf(&player);
        model = {};
        Fill(model, now);
        model.mindPlayers[static_cast<std::size_t>(record.reversed)].reverse = true;
        model.mindPlayerIndex = static_cast<std::int8_t>(record.first);
        return;
    }
    // Once the duel is won, the victory's steps may change the board, as the sacrifice of a store's stones beyond the
    // target does; the record ends with the sowing that won.
    if (board->ruleManager->GetRule<VictoryRule>()->IsVictorFound())
        return;
    // The board is matched before the side, so a top-up stands ahead of a pass in the steps.
    CatchUp(now);
    PassTo(board->IndexOf(&player));
}

void BotDuelRecorder::CatchUp(const BotDuels::Counts& now) {
    // Only a tie's top-up changes the board between two turns. It runs at the start of a turn, which may come after
    // the turn's start was told here: the next sowing tells it then.
    if (now != CountsOf(model)) {
        // The step holds the whole board after the top-up, not the difference. Refilling the model
        // keeps the same top-up from being recorded again at the next call.
        record.steps.push_back({.kind = BotDuels::Step::Kind::TopUp, .after = now});
        Fill(model, now);
    }
}

// With the model at side 0, a turn told for side 1 adds a pass and moves the model to 1; a turn
// told for side 0 adds nothing.
void BotDuelRecorder::PassTo(int side) {
    // A turn whose time ran out, even amid its free turns, goes to the other side without a sowing.
    if (side == model.mindPlayerIndex)
        return;
    record.steps.push_back({.kind = BotDuels::Step::Kind::Pass});
    model.mindPlayerIndex = static_cast<std::int8_t>(side);
}

void BotDuelRecorder::OnActionInitiated(PlayerActionIndex playerActionIndex) {
    // Powerups also arrive here, but they are recorded in OnActionComplete, when their effect on
    // the board can be read.
    if (!opened || !playerActionIndex.slot || !playerActionIndex.playerAction.As<Move>())
        return;
    const MoveIndex pit = MoveIndexOf(*playerActionIndex.slot);
    // Both calls must come before Apply: they bring the model to the board and the side that this
    // sowing starts from.
    CatchUp(Counts());
    PassTo(board->IndexOf(playerActionIndex.player));
    if (!model.Apply({&sow, pit}))
        Engine::Log::Warning("A sowing of the duel against the bot is one that the rules do not offer");
    // Recorded even when the model refused it. The step does not name the side, which follows from
    // the steps before it; a missing pass would give the sowing to the wrong player.
    record.steps.push_back({.pit = pit.slotIndex});
}

void BotDuelRecorder::OnActionComplete(PlayerActionIndex playerActionIndex) {
    const auto powerup = playerActionIndex.playerAction.As<Powerup>();
    if (!opened || !powerup)
        return;
    const MoveIndex target = playerActionIndex.slot ? MoveIndexOf(*playerActionIndex.slot) : MoveIndex();
    // A powerup used without a slot keeps the side and pit of a default MoveIndex. The board after
    // it is stored because the model does not work out a powerup's effect.
    BotDuels::Step step{.kind = BotDuels::Step::Kind::Powerup,
                        .side = target.playerIndex,
                        .pit = target.slotIndex,
                        .powerup = SceneObjectEncoder::GetId(board->powerupManager->GetPowerupTemplateOf(powerup)),
                        .after = Counts()};
    // Without this, the next CatchUp would take the powerup's changes for a top-up.
    Fill(model, step.after);
    record.steps.push_back(std::move(step));
}

void BotDuelRecorder::OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) {
    if (gameMode.board != board)
        return;
    Listen(false);
    if (gameId.empty() || gameResults.gameId != gameId)
        return;
    // Cleared before the checks below, so a second end of the same duel is ignored and a ticket
    // that is still on its way is dropped.
    gameId.clear();
    if (!ticket) {
        Engine::Log::Warning("A duel against the bot ended without a ticket: the server does not count it");
        return;
    }
    record.ticket = *ticket;
    const bool won = gameResults.IsWinner(CharacterManager::Player());
    // The sides are 0 and 1, so `1 - record.human` is the bot: a human at side 1 who does not win
    // gives winner 0.
    record.winner = won ? record.human : 1 - record.human;
    // Marks a forfeit by the human only; when the bot forfeits, the human has won and this stays
    // false.
    record.forfeit = gameResults.isForfeited && !won;
    record.pointRank = std::clamp(gameResults.winner.rank, 0, 5);
    // A longer record loses its last steps, not its first ones.
    if (record.steps.size() > BotDuels::kMostSteps)
        record.steps.resize(BotDuels::kMostSteps);
    auto* backend = Engine::Provided<Engine::BackendService>();
    if (backend == nullptr)
        return;
    // The answer is only logged: a record that the server refuses is not sent again. The callback
    // uses nothing of this component, so it may run after the component is gone.
    backend->CallRoute(
        std::string(BotDuels::kResultRoute), record.Write().Dump(),
        [](const Engine::BackendResult<std::string>& result) {
            if (!result.Succeeded())
                Engine::Log::Warning("The server did not take the duel against the bot: " + result.failure);
        });
}
