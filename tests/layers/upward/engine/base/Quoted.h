#pragma once

// Only the game may know a board.
#include "game/engine/board/Board.h"
