#pragma once

#include "rules/MoveIndex.h"

class Slot;

/// The numbers of a pit of the live board.
MoveIndex MoveIndexOf(const Slot& slot);
