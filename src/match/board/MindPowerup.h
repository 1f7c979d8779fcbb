#pragma once

#include <memory>

#include "rules/MindPowerup.h"

class Powerup;

/// The model of a real powerup, paid at its own cost; null for a kind that has no model.
std::unique_ptr<MindPowerup> MindPowerupOf(const Powerup& powerup);
