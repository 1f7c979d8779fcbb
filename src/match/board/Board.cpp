/*
 * Gathers the sides and managers of a table on load, then answers questions by searching the list
 * of sides. The order of that list decides who follows whom and who wins a tie.
 */
#include "match/board/Board.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "match/board/BuffBoardManager.h"
#include "match/board/MoveBoardManager.h"
#include "match/board/PointRankBoardManager.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/RoundBoardManager.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/TimedTurnsBoardManager.h"
#include "match/board/TurnBoardManager.h"
#include "ui/framework/Animatable.h"

using Engine::Ref;

ULVARO_REGISTER(Board);

void Board::Describe(Engine::TypeBuilder<Board>& /*type*/) {}

void Board::WhenLoaded() {
    // The type to look for comes from the field that is passed in. Inactive nodes are searched
    // too, as the table may still be hidden.
    const auto find = [this]<class T>(Ref<T>& manager) { manager = GetNode().FindBelow<T>(Engine::Include::Inactive); };
    find(turnManager);
    find(ruleManager);
    find(moveManager);
    find(powerupManager);
    find(buffBoardManager);
    find(timedTurnsManager);
    find(roundBoardManager);
    find(pointRankBoardManager);

    players = GetNode().FindAllBelow<Player>(Engine::Include::Inactive);
    for (const Ref<Player>& player : players) {
        player->board = this;
    }
}

// Also takes pointers to members of Player, which the algorithm calls through each Ref.
template <class Condition>
Ref<Player> Board::FirstPlayer(Condition condition) const {
    const auto found = std::ranges::find_if(players, condition);
    return found != players.end() ? *found : nullptr;
}

Ref<Player> Board::GetPlayerControlledPlayer() const {
    return FirstPlayer(&Player::IsPlayerControlled);
}

Ref<Player> Board::GetPseudoControlledPlayer() const {
    // Asks only that the side is not player controlled, whether it is remote or not.
    return FirstPlayer(std::not_fn(&Player::IsPlayerControlled));
}

Ref<Player> Board::GetRemoteControlledPlayer() const {
    return FirstPlayer(&Player::IsRemoteControlled);
}

int Board::IndexOf(Ref<Player> player) const {
    const auto found = std::ranges::find(players, player);
    return found != players.end() ? static_cast<int>(found - players.begin()) : -1;
}

Ref<Player> Board::GetPlayerAfter(Ref<Player> player, int count) const {
    const int sides = static_cast<int>(players.size());
    // The second remainder brings negative steps back into range: with two sides, one step back
    // from side 0 gives (-1 + 2) % 2 = 1. There must be at least one side. A player that is not on
    // the board counts as -1, so the next one is side 0.
    return players.at(((IndexOf(player) + count) % sides + sides) % sides);
}

Ref<Player> Board::GetLeadingPlayer() const {
    // The first of equals is kept, so walking backwards gives the later side: scores of 10, 12 and
    // 12 give the third.
    return players.empty() ? nullptr
                           : *std::ranges::max_element(players.rbegin(), players.rend(), {}, &Player::GetScore);
}

Ref<Player> Board::GetTrailingPlayer() const {
    return players.empty() ? nullptr
                           : *std::ranges::min_element(players.rbegin(), players.rend(), {}, &Player::GetScore);
}

std::vector<Ref<Slot>> Board::GetAllSlots() const {
    std::vector<Ref<Slot>> all;
    for (const Ref<Player>& player : players) {
        all.insert(all.end(), player->slots.begin(), player->slots.end());
    }
    return all;
}

void Board::DisableAllSlots() const {
    for (const Ref<Player>& player : players) {
        player->DisableSlots();
    }
}

void Board::PlayAnimation(Ref<Engine::Clip> clip) const {
    if (const auto animatable = GetNode().Find<Tamsel::Animatable>(); animatable && clip) {
        animatable->Play(clip);
    }
}
