/*
 * Holds the fixed tables of powerups and immunity stones, and looks a powerup up by its id. The
 * spans and pointers it gives out refer to constants that last as long as the program, so callers
 * may keep them.
 */
#include "rules/OnlineCatalogue.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kPowerups = {
    OnlineCatalogue::PowerupEntry{"70", PowerupKind::Swap, 3},
    OnlineCatalogue::PowerupEntry{"71", PowerupKind::Incinerate, 2},
    OnlineCatalogue::PowerupEntry{"72", PowerupKind::BackOne, 1},
    OnlineCatalogue::PowerupEntry{"73", PowerupKind::Bomb, 2},
    OnlineCatalogue::PowerupEntry{"74", PowerupKind::Vacuum, 4},
};

// Each kind appears under two ids, such as 82 and 93 for `Swap`. `ImmunitiesOf` merges them into
// one bit, so holding both gives no more than holding one.
constexpr std::array kStones = {
    OnlineCatalogue::StoneEntry{"82", PowerupKind::Swap},
    OnlineCatalogue::StoneEntry{"83", PowerupKind::Incinerate},
    OnlineCatalogue::StoneEntry{"84", PowerupKind::BackOne},
    OnlineCatalogue::StoneEntry{"85", PowerupKind::Bomb},
    OnlineCatalogue::StoneEntry{"86", PowerupKind::Vacuum},
    OnlineCatalogue::StoneEntry{"93", PowerupKind::Swap},
    OnlineCatalogue::StoneEntry{"94", PowerupKind::Incinerate},
    OnlineCatalogue::StoneEntry{"95", PowerupKind::BackOne},
    OnlineCatalogue::StoneEntry{"96", PowerupKind::Bomb},
    OnlineCatalogue::StoneEntry{"97", PowerupKind::Vacuum},
};

}  // namespace

std::span<const OnlineCatalogue::PowerupEntry> OnlineCatalogue::Powerups() {
    return kPowerups;
}

std::span<const OnlineCatalogue::StoneEntry> OnlineCatalogue::Stones() {
    return kStones;
}

const OnlineCatalogue::PowerupEntry* OnlineCatalogue::FindPowerup(std::string_view id) {
    // Ids are compared as text, so "070" does not find "70". An unknown id gives null, which the
    // caller has to check for.
    const auto found = std::ranges::find(kPowerups, id, &PowerupEntry::id);
    return found == kPowerups.end() ? nullptr : &*found;
}
