#include "game/tutorials/TutorialAppendage.h"

#include "engine/scene/Node.h"
#include "game/engine/board/Board.h"

Board& TutorialAppendage::GetBoard() const {
    return *GetNode().FindAbove<Board>(Engine::Include::Inactive);
}
