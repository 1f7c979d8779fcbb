#pragma once

// The interface draws through the engine, and includes no library of its own.
#include <SDL2/SDL.h>
