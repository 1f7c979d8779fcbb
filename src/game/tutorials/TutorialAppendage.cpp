/*
 * Looks up the board above the node, through inactive nodes too.
 */
#include "game/tutorials/TutorialAppendage.h"

#include "engine/scene/Node.h"
#include "match/board/Board.h"

Board& TutorialAppendage::GetBoard() const {
    return *GetNode().FindAbove<Board>(Engine::Include::Inactive);
}
