#pragma once

// What the core may include: its own files, and system headers even where they begin with the name of a layer.
#include <net/if.h>

#include <engine/base/Log.h>
#include "engine/scene/Node.h"
