#pragma once

#include "rules/MindBoard.h"

class Board;
class Player;
class Slot;

/// The numbers of a pit of the live board.
MoveIndex MoveIndexOf(const Slot& slot);
/// The live board's slot of those numbers. Throws for numbers that are not on the board.
Slot& SlotAt(const Board& board, const MoveIndex& at);
/// The live board's counts as the rules model holds them, with `toMove` the side to move.
MindBoard ModelOf(const Board& board, const Player& toMove);
