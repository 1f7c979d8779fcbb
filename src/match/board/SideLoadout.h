#pragma once

#include "match/board/Loadout.h"
#include "match/board/Player.h"
#include "match/board/Profile.h"

/// What the profile that plays a side brought to the game; null when it has no loadout.
inline Loadout* LoadoutOf(const Player& side) {
    const auto provider = side.controller->profile.As<Loadout::LoadoutProvider>();
    return provider ? &provider->GetLoadout() : nullptr;
}

inline bool HasEquippedPowerups(const Player& side) {
    const Loadout* const loadout = LoadoutOf(side);
    return loadout != nullptr && !loadout->NonNullPowerups().empty();
}
