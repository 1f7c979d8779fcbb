#pragma once

// Only the match and what stands on it may know a board.
#include "match/board/Board.h"
