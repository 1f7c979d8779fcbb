#pragma once

// Nor the player's record, whatever the brackets.
#include <profile/player/PlayerProfile.h>
