/*
 * Draws the league view: for one tier, a vertical meter with a marker at each sub-rank's base
 * value, a fill for the player's progress, and the tier's info panel. `LeagueDisplay` passes the
 * tier to the info panel and the meter, and the meter passes it on to the set of thresholds, which
 * makes a pair of tier and sub-rank for each marker. Markers and fill both take their height from
 * `RatioInTier`, so they share one scale and a marker is reached exactly when the fill gets to its
 * base value. The player's rank comes from the rank manager each time the meter is displayed.
 */
#include "economy/ranks/DuelRankMeterDisplays.h"

#include "economy/ranks/DuelRankDisplays.h"
#include "economy/ranks/DuelRankManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RichText.h"
#include "engine/graphics/Sprite.h"
#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Slider.h"
#include "foundation/core/Numbers.h"

ULVARO_REGISTER(SubRankThresholdDisplay);
ULVARO_REGISTER(SubRankThresholdSetDisplay);
ULVARO_REGISTER(DuelRankMeterDisplay);
ULVARO_REGISTER(LeagueDisplay);

namespace {

/// Where a value lies from the tier's minimum to the next tier's; 1 in the top tier.
float RatioInTier(const Engine::Ref<DuelRank>& duelRank, int value) {
    const auto manager = DuelRankManager::Find();
    const Engine::Ref<DuelRank> next = manager ? manager->duelRankList->GetNextDuelRank(duelRank) : nullptr;
    if (!next) {
        return 1;
    }
    // The span ends at the next tier's minimum rather than this tier's own maximum, which matches
    // `IsInDuelRank`. With minimums of 300 and 600, a value of 450 gives 0.5.
    return Engine::InverseLerp(static_cast<float>(duelRank->GetMinRank()), static_cast<float>(next->GetMinRank()),
                               static_cast<float>(value));
}

}  // namespace

void SubRankThresholdDisplay::Describe(Engine::TypeBuilder<SubRankThresholdDisplay>& type) {
    type.Field("subRankBaseValue", &SubRankThresholdDisplay::subRankBaseValue)
        .Field("subRankText", &SubRankThresholdDisplay::subRankText)
        .Field("subRankIcon", &SubRankThresholdDisplay::subRankIcon)
        .Field("marker", &SubRankThresholdDisplay::marker)
        .Field("markerGlow", &SubRankThresholdDisplay::markerGlow)
        .Field("markerSprites", &SubRankThresholdDisplay::markerSprites);
}

void SubRankThresholdDisplay::Display(const DuelSubRank& duelSubRank) {
    // Both rects are fetched first because `SetSubRankPosition`, called at the end, works on them.
    parent = GetNode().Parent()->GetRect();
    rectTransform = GetNode().GetRect();
    if (subRankIcon) {
        TintKeepingAlpha(*subRankIcon, duelSubRank.duelRank->contextColor);
    }
    if (subRankText) {
        subRankText->SetText(duelSubRank.subRank->subRankName);
        if (duelSubRank.subRank->displayMaterial) {
            subRankText->material = duelSubRank.subRank->displayMaterial;
        }
    }
    if (subRankBaseValue) {
        subRankBaseValue->SetText(Core::Comma(duelSubRank.subRank->baseValue));
    }
    if (markerGlow) {
        // Unlike the icon, the glow takes the sub-rank's colour whole, alpha included.
        markerGlow->color = duelSubRank.subRank->contextColor;
    }
    // `markerSprites` follows the tier's own order, highest sub-rank first, which is the reverse
    // of the pips on a badge. A sub-rank beyond the end of the list keeps the sprite the marker
    // already has.
    if (const int index = duelSubRank.Index(); marker && index >= 0 && index < static_cast<int>(markerSprites.size())) {
        marker->sprite = markerSprites[index];
    }
    SetSubRankPosition(duelSubRank);
}

void SubRankThresholdDisplay::SetSubRankPosition(const DuelSubRank& duelSubRank) {
    const Engine::Vec2 position = rectTransform->AnchoredPosition();
    // Only the height changes; the horizontal place stays as laid out. A base value of 400 in a
    // tier from 300 to 600 gives a third, so under a parent 900 high the marker sits at 300.
    rectTransform->SetAnchoredPosition({position.x, GetThresholdRatio(duelSubRank) * parent->Size().y});
}

float SubRankThresholdDisplay::GetThresholdRatio(const DuelSubRank& duelSubRank) {
    return RatioInTier(duelSubRank.duelRank, duelSubRank.subRank->baseValue);
}

void SubRankThresholdSetDisplay::Describe(Engine::TypeBuilder<SubRankThresholdSetDisplay>& /*type*/) {}

void SubRankThresholdSetDisplay::Display(const Engine::Ref<DuelRank>& duelRank) {
    listDisplaySet.Initialize(&GetNode());
    std::vector<DuelSubRank> pairs;
    for (const auto& subRank : duelRank->subRanks) {
        // Each sub-rank travels with its tier, because a marker needs the tier's colour and its
        // span as well as the base value.
        pairs.push_back({duelRank, subRank});
    }
    listDisplaySet.Show(pairs,
                        [](const DuelSubRank& pair, SubRankThresholdDisplay& display) { display.Display(pair); });
}

void DuelRankMeterDisplay::Describe(Engine::TypeBuilder<DuelRankMeterDisplay>& type) {
    type.Field("subRankHandles", &DuelRankMeterDisplay::subRankHandles)
        .Field("duelRankGems", &DuelRankMeterDisplay::duelRankGems)
        .Field("subRankHandle", &DuelRankMeterDisplay::subRankHandle)
        .Field("duelRankGem", &DuelRankMeterDisplay::duelRankGem)
        .Field("subRankContextImages", &DuelRankMeterDisplay::subRankContextImages)
        .Field("duelRankContextImages", &DuelRankMeterDisplay::duelRankContextImages)
        .Field("slider", &DuelRankMeterDisplay::slider, Engine::Transient{})
        .Field("subRankThresholdSetDisplay", &DuelRankMeterDisplay::subRankThresholdSetDisplay, Engine::Transient{});
}

void DuelRankMeterDisplay::WhenCreated() {
    slider = GetNode().FindBelow<Engine::Slider>(Engine::Include::Inactive);
    subRankThresholdSetDisplay = GetNode().FindBelow<SubRankThresholdSetDisplay>(Engine::Include::Inactive);
}

float DuelRankMeterDisplay::GetTierRatio(const Engine::Ref<DuelRank>& duelRank, int rank) {
    return RatioInTier(duelRank, rank);
}

// Fill and handle are switched separately: a passed tier shows a full bar without a handle, since
// the handle marks where the player stands now.
void DuelRankMeterDisplay::ShowFill(bool fill, bool handle) const {
    if (slider && slider->fill) {
        slider->fill->GetNode().SetActive(fill);
    }
    if (slider && slider->handle) {
        slider->handle->GetNode().SetActive(handle);
    }
}

void DuelRankMeterDisplay::Display(const Engine::Ref<DuelRank>& duelRank) {
    // Repeats the lookup when no slider is known yet, as when the meter is displayed before
    // `WhenCreated` has run.
    if (!slider) {
        WhenCreated();
    }
    if (subRankThresholdSetDisplay) {
        subRankThresholdSetDisplay->Display(duelRank);
    }
    for (const auto& image : duelRankContextImages) {
        TintKeepingAlpha(*image, duelRank->contextColor);
    }
    const auto manager = DuelRankManager::Find();
    const int rank = manager ? manager->Rank() : 0;
    // This test has to come before the comparison with `GetMaxRank`, which is only the highest
    // sub-rank's base value. With base values 300, 400 and 500 and a next tier at 600, a rank of
    // 550 is above that maximum but still inside the tier, and would otherwise be drawn as a
    // passed one.
    if (manager && manager->IsIdentityConfirmed() && manager->duelRankList->IsInDuelRank(rank, duelRank)) {
        if (slider) {
            slider->SetValue(GetTierRatio(duelRank, rank));
        }
        // The rank is at least the tier's minimum here, so some sub-rank has a base value at or
        // below it.
        const DuelSubRank pair{duelRank, duelRank->GetSubRank(rank)};
        if (const int index = pair.Index();
            subRankHandle && index >= 0 && index < static_cast<int>(subRankHandles.size())) {
            subRankHandle->sprite = subRankHandles[index];
        }
        // The two sprite lists run in opposite directions: handles start with the tier's highest
        // sub-rank, while gems follow the tier list and start with the lowest tier.
        if (const int index = manager->duelRankList->GetIndex(duelRank);
            duelRankGem && index >= 0 && index < static_cast<int>(duelRankGems.size())) {
            duelRankGem->sprite = duelRankGems[index];
        }
        for (const auto& image : subRankContextImages) {
            TintKeepingAlpha(*image, pair.subRank->contextColor);
        }
        ShowFill(true, true);
    } else if (duelRank->GetMaxRank() < rank) {
        if (slider) {
            slider->SetValue(1);
        }
        ShowFill(true, false);
    } else {
        // Reached by a tier that the rank has not come to, and by the player's own tier while the
        // identity is unconfirmed and the rank is not above its highest base value.
        ShowFill(false, false);
    }
}

void LeagueDisplay::Describe(Engine::TypeBuilder<LeagueDisplay>& type) {
    type.Field("duelRank", &LeagueDisplay::duelRank)
        .Field("duelRankMeterDisplay", &LeagueDisplay::duelRankMeterDisplay, Engine::Transient{})
        .Field("duelRankInfoDisplay", &LeagueDisplay::duelRankInfoDisplay, Engine::Transient{});
}

void LeagueDisplay::Display(const Engine::Ref<DuelRank>& shown) {
    duelRank = shown;
    duelRankMeterDisplay = GetNode().FindBelow<DuelRankMeterDisplay>(Engine::Include::Inactive);
    duelRankInfoDisplay = GetNode().FindBelow<DuelRankInfoDisplay>(Engine::Include::Inactive);
    // Both child displays read the tier without a check, so an empty one ends here and leaves them
    // showing what they did before.
    if (!duelRank) {
        return;
    }
    if (duelRankInfoDisplay) {
        duelRankInfoDisplay->Display(duelRank);
    }
    if (duelRankMeterDisplay) {
        duelRankMeterDisplay->Display(duelRank);
    }
}
