#include "right/Pong.h"

#include "left/Ping.h"
