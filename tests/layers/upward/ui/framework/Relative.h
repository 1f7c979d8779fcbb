#pragma once

// A layer names its files from the root of the sources, never from where it stands.
#include "../shell/Popup.h"
