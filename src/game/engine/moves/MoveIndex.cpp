#include "game/engine/moves/MoveIndex.h"

#include "engine/base/Format.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/board/Slot.h"

MoveIndex MoveIndex::Make(const Slot& slot) {
    return {slot.player->board->IndexOf(slot.player), slot.GetIndex()};
}

std::string MoveIndex::Description() const {
    return Engine::Format("{}-{}", playerIndex, slotIndex);
}
