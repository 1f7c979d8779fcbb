/*
 * Collects the moves below its node once, on loading; a move's position in that list is its
 * number, so a changed order renumbers the moves.
 */
#include "match/board/MoveBoardManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(MoveBoardManager);

void MoveBoardManager::Describe(Engine::TypeBuilder<MoveBoardManager>& /*type*/) {}

void MoveBoardManager::WhenLoaded() {
    moves = GetNode().FindAllBelow<Move>();
}

int MoveBoardManager::GetMoveIndex(Engine::Ref<Move> move) const {
    const auto found = std::ranges::find(moves, move);
    return found != moves.end() ? static_cast<int>(found - moves.begin()) : -1;
}
