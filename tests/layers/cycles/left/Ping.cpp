#include "left/Ping.h"
