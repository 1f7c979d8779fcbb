/*
 * Fills small rank displays with the local player's current rank, next sub-rank and best rank.
 * Each refreshes itself when enabled, reading the rank manager and passing the result to the
 * DuelRankDisplay found below it. All of them stop at IsConfirmed while the identity is
 * unconfirmed, leaving what they showed before untouched.
 */
#include "economy/ranks/SpecificDuelRankDisplays.h"

#include "economy/ranks/DuelRankDisplays.h"
#include "economy/ranks/DuelRankManager.h"
#include "engine/base/Shared.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Numbers.h"
#include "profile/player/OnlineIdentity.h"

ULVARO_REGISTER(SpecificDuelRankDisplay);
ULVARO_REGISTER(CurrentDuelRankDisplay);
ULVARO_REGISTER(NextTierDuelRankDisplay);
ULVARO_REGISTER(MaxDuelRankDisplay);

void SpecificDuelRankDisplay::Describe(Engine::TypeBuilder<SpecificDuelRankDisplay>& type) {
    type.Base<TappableDisplay>().Field("duelRankDisplay", &SpecificDuelRankDisplay::duelRankDisplay,
                                       Engine::Transient{});
}

Engine::Ref<DuelRankManager> SpecificDuelRankDisplay::RankManager() {
    return DuelRankManager::Find();
}

void SpecificDuelRankDisplay::WhenCreated() {
    duelRankDisplay = GetNode().FindBelow<DuelRankDisplay>(Engine::Include::Inactive);
}

// Also false when there is no manager, which is why the UpdateDisplay methods use RankManager()
// without a check of their own once this has passed.
bool SpecificDuelRankDisplay::IsConfirmed() {
    const auto manager = RankManager();
    return manager && manager->IsIdentityConfirmed();
}

void CurrentDuelRankDisplay::Describe(Engine::TypeBuilder<CurrentDuelRankDisplay>& type) {
    type.Base<SpecificDuelRankDisplay>().Field("refraction", &CurrentDuelRankDisplay::refraction);
}

void CurrentDuelRankDisplay::UpdateDisplay() {
    if (!IsConfirmed()) {
        return;
    }
    const auto manager = RankManager();
    // The tint takes the tier's colour, not the sub-rank's, and leaves the image's own
    // transparency alone.
    if (refraction) {
        TintKeepingAlpha(*refraction, manager->GetDuelRank()->contextColor);
    }
    duelRankDisplay->Display(manager->Rank());
}

void NextTierDuelRankDisplay::Describe(Engine::TypeBuilder<NextTierDuelRankDisplay>& type) {
    type.Base<SpecificDuelRankDisplay>()
        .Field("panel", &NextTierDuelRankDisplay::panel)
        .Field("remainingRankUnits", &NextTierDuelRankDisplay::remainingRankUnits);
}

// The identity may be confirmed after this display was enabled, when UpdateDisplay had already
// given up; the listener fills it in then. A display that is inactive at that moment is skipped,
// since enabling it refreshes it anyway.
void NextTierDuelRankDisplay::WhenStarted() {
    if (auto* identity = Engine::Provided<OnlineIdentity>()) {
        identity->AddIdentityUpdatedListener(*this, Engine::TiedTo(*this, [this] {
            if (IsActiveAndEnabled()) {
                UpdateDisplay();
            }
        }));
    }
}

void NextTierDuelRankDisplay::UpdateDisplay() {
    if (!IsConfirmed()) {
        return;
    }
    const auto manager = RankManager();
    const DuelSubRank next = manager->duelRankList->GetNextDuelSubRank(manager->GetDuelSubRank());
    if (panel) {
        // Set both ways, so a panel hidden at the top comes back if the player drops to a lower
        // sub-rank.
        panel->GetNode().SetActive(!next.IsNull());
    }
    // At the very top there is nothing further to show.
    if (next.IsNull()) {
        return;
    }
    duelRankDisplay->Display(next);
    if (remainingRankUnits) {
        // Counts to the start of the next sub-rank: a base value of 1,500 and a rank of 1,430 show
        // "+70".
        remainingRankUnits->SetText("+" + Core::Comma(next.subRank->baseValue - manager->Rank()));
    }
}

void MaxDuelRankDisplay::Describe(Engine::TypeBuilder<MaxDuelRankDisplay>& type) {
    type.Base<SpecificDuelRankDisplay>();
}

void MaxDuelRankDisplay::UpdateDisplay() {
    if (IsConfirmed()) {
        duelRankDisplay->Display(RankManager()->MaxRank());
    }
}
