#pragma once

// The core draws nothing.
#include "engine/graphics/Sprite.h"
