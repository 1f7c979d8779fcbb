#pragma once

// What the core may include.
#include <engine/base/Log.h>
#include "engine/scene/Node.h"
