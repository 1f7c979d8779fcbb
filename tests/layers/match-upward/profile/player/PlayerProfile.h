#pragma once

// Stands for the player's record, which the match may not see.
