/*
 * Carries a game through its states: StartNewGame sets the tags, StartGame prepares the players
 * and hands over to the subclass's OnStartGame, and EndGame hands over to OnEndGame. `inGame`
 * spans the time between the two. Starting does not reset the table; RecycleGame does, and Restart
 * calls it first.
 */
#include "match/board/GameMode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"
#include "match/board/Board.h"
#include "match/board/GameModeManager.h"
#include "match/board/Player.h"
#include "match/board/PowerupStack.h"
#include "match/board/TableTop.h"

using Engine::Include;
using Engine::Ref;

namespace {
constexpr int kGameIdLength = 10;
}

ULVARO_REGISTER(GameBuillder);

void GameBuillder::Describe(Engine::TypeBuilder<GameBuillder>& type) {
    type.Field("gameMode", &GameBuillder::gameMode).Field("subtracts", &GameBuillder::subtracts);
}

ULVARO_REGISTER(GameContainer);

void GameContainer::Describe(Engine::TypeBuilder<GameContainer>& /*type*/) {}

ULVARO_REGISTER(GameMode);

void GameMode::Describe(Engine::TypeBuilder<GameMode>& type) {
    type.Field("maxRematches", &GameMode::maxRematches).Method("QuitGame", &GameMode::QuitGame);
}

void GameMode::WhenLoaded() {
    tableTop = GetNode().FindBelow<TableTop>(Include::Inactive);
    board = GetNode().FindBelow<Board>(Include::Inactive);
    board->gameMode = this;
}

void GameMode::StartNewGame(GameTag tags) {
    gameTags = tags;
    // Cleared here and not in StartGame, which Restart also uses and which would lose the count.
    rematches = 0;
    StartGame();
}

void GameMode::StartGame() {
    GameModeManager::Instance()->currentGameMode = this;
    gameOverDisplay = GetByTag<ResultsScreen>(GetNode(), gameTags, Include::Inactive);
    inGame = true;
    GameId = Core::RandomString(kGameIdLength);
    for (const Ref<Player>& player : board->players) {
        player->ResetActionCounts();
        for (const Ref<PowerupStack>& stack : player->GetNode().FindAll<PowerupStack>()) {
            stack->PrepareForGame(gameTags);
        }
    }
    OnStartGame();
}

void GameMode::Restart() {
    ++rematches;
    RecycleGame();
    StartGame();
}

void GameMode::EndGame() {
    // The flag drops before OnEndGame runs, so a call to EndGame or SetWinner from within it does
    // nothing.
    if (std::exchange(inGame, false)) {
        OnEndGame();
    }
}

void GameMode::SetWinner(Player& player) {
    if (inGame) {
        victor = player;
        EndGame();
    }
}

void GameMode::RecycleGame(const Engine::Node& parent, std::span<const std::type_index> exclusions) {
    Engine::Log::Info("Recycled game");
    OnRecycle();
    for (const Ref<Recyclable>& recyclable : parent.FindAllBelow<Recyclable>(Include::Inactive)) {
        // An earlier OnRecycle may have destroyed this one; typeid on a null target would throw.
        if (Recyclable* target = recyclable.Get();
            target && std::ranges::count(exclusions, std::type_index(typeid(*target))) == 0) {
            target->OnRecycle();
        }
    }
    recycled = true;
}

// A forfeiter kept from the last game would make Duel count the next one as forfeited.
void GameMode::OnRecycle() {
    victor = nullptr;
    forfeiter = nullptr;
}

int GameMode::GetRemainingRematches() const {
    return std::max(maxRematches - rematches, 0);
}

void GameMode::ActivateByTags(const Engine::Node& parent, Include include) const {
    for (const Ref<GameTagProvider>& provider : parent.FindAllBelow<GameTagProvider>(include)) {
        // The reverse of the test in GetByTag: a provider tagged A is switched off in a game
        // tagged A and B, though GetByTag would accept it.
        provider.As<Component>()->GetNode().SetActive(Has(provider->Tag(), gameTags));
    }
}
