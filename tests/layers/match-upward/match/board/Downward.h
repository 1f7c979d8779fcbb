#pragma once

// What the match may include: the goods, the screens' framework and the rules.
#include "goods/wallet/Ware.h"
#include "rules/MindBoard.h"
#include "ui/framework/Mover.h"
