#pragma once

// Nor by a path of one machine, even in a layer that may use other libraries.
#include </usr/include/stdio.h>
