/*
 * Numbers a pit through its owner: the side's index on the board, then the pit's own.
 */
#include "game/engine/moves/MoveIndex.h"

#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/board/Slot.h"

MoveIndex MoveIndexOf(const Slot& slot) {
    return {slot.player->board->IndexOf(slot.player), slot.GetIndex()};
}
