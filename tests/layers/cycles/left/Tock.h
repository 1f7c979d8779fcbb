#pragma once
#include "left/Tick.h"
