#pragma once

// Only the game may know a board.
#include "match/board/Board.h"
