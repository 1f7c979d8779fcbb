#pragma once
#include <vector>

#include "right/Pong.h"
