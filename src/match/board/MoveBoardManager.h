#pragma once

#include "match/board/Move.h"

/// Numbers the moves below it, so that one can be named in a report or to another device.
class MoveBoardManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MoveBoardManager>& type);

    const std::vector<Engine::Ref<Move>>& Moves() const { return moves; }
    /// -1 for a move that is not on this board.
    int GetMoveIndex(Engine::Ref<Move> move) const;
    Move& GetMoveByIndex(int index) const { return *moves.at(static_cast<std::size_t>(index)); }

private:
    void WhenLoaded() override;

    std::vector<Engine::Ref<Move>> moves;
};
