/*
 * Fills the widgets that show a duel rank: a tier's badge, a panel with its name and prizes, and a
 * compact list row. The overloads of `DuelRankDisplay::Display` all end in `ShowBadge`, which
 * replaces whatever stands under `rankIcon` and hands the sub-rank to the `DuelRankIconDisplay`
 * found in the new badge. The info panel drives such a display with a tier alone, while the list
 * row uses no badge and reads the rank manager's list directly. None of them listens for changes,
 * so a new rank appears only when `Display` is called again.
 */
#include "economy/ranks/DuelRankDisplays.h"

#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/ranks/DuelRankManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RichText.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Numbers.h"
#include "foundation/core/Pooler.h"

ULVARO_REGISTER(DuelRankIconDisplay);
ULVARO_REGISTER(DuelRankDisplay);
ULVARO_REGISTER(DuelRankInfoDisplay);
ULVARO_REGISTER(DuelRankMiniDisplay);

// An image drawn at alpha 0.4 stays at 0.4 even when the given colour is opaque, so the colours in
// the rank assets need not carry each widget's transparency.
void TintKeepingAlpha(Engine::Image& image, Engine::Color color) {
    image.color = color.WithAlpha(image.color.a);
}

void DuelRankIconDisplay::Describe(Engine::TypeBuilder<DuelRankIconDisplay>& type) {
    type.Field("subRankText", &DuelRankIconDisplay::subRankText)
        .Field("subRankPanel", &DuelRankIconDisplay::subRankPanel)
        .Field("pips", &DuelRankIconDisplay::pips);
}

void DuelRankIconDisplay::DisplaySubRank(const DuelSubRank& duelSubRank) {
    const bool shown = !duelSubRank.IsNull();
    // Sub-ranks are listed from the highest down, so the steps above the lowest are counted from
    // the list's end: of four sub-ranks, index 0 lights 3 pips and index 3 lights none. A null
    // pair gives 0, which turns every pip off.
    const int steps = shown ? static_cast<int>(duelSubRank.duelRank->subRanks.size()) - 1 - duelSubRank.Index() : 0;
    for (int pip = 0; pip < static_cast<int>(pips.size()); ++pip) {
        if (pips[pip]) {
            pips[pip]->SetActive(pip < steps);
        }
    }
    if (subRankPanel) {
        subRankPanel->SetActive(shown);
    }
    if (!subRankText) {
        return;
    }
    subRankText->GetNode().SetActive(shown);
    if (shown) {
        subRankText->SetText(duelSubRank.subRank->subRankName);
        if (duelSubRank.subRank->displayMaterial) {
            subRankText->material = duelSubRank.subRank->displayMaterial;
        }
    }
}

void DuelRankDisplay::Describe(Engine::TypeBuilder<DuelRankDisplay>& type) {
    type.Field("rankIcon", &DuelRankDisplay::rankIcon)
        .Field("rankValueText", &DuelRankDisplay::rankValueText)
        .Field("duelRankList", &DuelRankDisplay::duelRankList);
}

Engine::Ref<DuelRankList> DuelRankDisplay::GetDuelRankList() const {
    if (duelRankList) {
        return duelRankList;
    }
    // With neither a list of its own nor a manager in the scene the result is null, and
    // `Display(int)` then shows no badge.
    const auto manager = DuelRankManager::Find();
    return manager ? manager->duelRankList : nullptr;
}

void DuelRankDisplay::Display(int rankValue) {
    if (rankValueText) {
        rankValueText->SetText(Core::Comma(rankValue));
    }
    const auto list = GetDuelRankList();
    Display(list ? list->GetDuelSubRank(rankValue) : DuelSubRank::Null);
}

void DuelRankDisplay::Display(const DuelSubRank& duelSubRank) {
    ShowBadge(duelSubRank.duelRank, duelSubRank);
}

void DuelRankDisplay::Display(const Engine::Ref<DuelRank>& duelRank) {
    // A pair with a tier but no sub-rank counts as null, so the badge appears while its name
    // label, panel and pips are hidden.
    ShowBadge(duelRank, {duelRank, nullptr});
}

void DuelRankDisplay::ShowBadge(const Engine::Ref<DuelRank>& duelRank, const DuelSubRank& shownSubRank) {
    showingDuelSubRank = shownSubRank;
    // Clearing comes before the check below, so a null tier, or one without a template, leaves the
    // holder empty instead of keeping the previous badge. Every child goes, so nothing permanent
    // can be placed under `rankIcon`.
    for (const Engine::Ref<Engine::Node>& child : rankIcon->GetNode().Children()) {
        Zezideda::Pooler::Destroy(child);
    }
    if (!duelRank || !duelRank->icon) {
        return;
    }
    const Engine::Ref<Engine::Node> badge = Zezideda::Pooler::Instantiate(*duelRank->icon, &rankIcon->GetNode());
    if (const auto icon = badge->Find<DuelRankIconDisplay>()) {
        icon->DisplaySubRank(shownSubRank);
    }
}

void DuelRankInfoDisplay::Describe(Engine::TypeBuilder<DuelRankInfoDisplay>& type) {
    type.Field("leagueName", &DuelRankInfoDisplay::leagueName)
        .Field("duelRankDisplay", &DuelRankInfoDisplay::duelRankDisplay, Engine::Transient{})
        .Field("prizeDisplayManager", &DuelRankInfoDisplay::prizeDisplayManager, Engine::Transient{});
}

// The tier must not be null, as its name and prizes are read unchecked; `LeagueDisplay::Display`
// tests it before calling.
void DuelRankInfoDisplay::Display(const Engine::Ref<DuelRank>& duelRank) {
    // Inactive children are searched too, so the panel can be filled while parts of it are still
    // hidden.
    duelRankDisplay = GetNode().FindBelow<DuelRankDisplay>(Engine::Include::Inactive);
    prizeDisplayManager = GetNode().FindBelow<PrizeDisplayManager>(Engine::Include::Inactive);
    if (leagueName) {
        leagueName->SetText(duelRank->rankName);
        if (duelRank->displayMaterial) {
            leagueName->material = duelRank->displayMaterial;
        }
    }
    if (duelRankDisplay) {
        duelRankDisplay->Display(duelRank);
    }
    if (prizeDisplayManager) {
        prizeDisplayManager->DisplayPrizes(duelRank->rankUpPrizes);
    }
}

void DuelRankMiniDisplay::Describe(Engine::TypeBuilder<DuelRankMiniDisplay>& type) {
    type.Field("icon", &DuelRankMiniDisplay::icon)
        .Field("subRank", &DuelRankMiniDisplay::subRank)
        .Field("glow", &DuelRankMiniDisplay::glow);
}

void DuelRankMiniDisplay::Display(int rank) {
    const auto manager = DuelRankManager::Find();
    if (!manager) {
        return;
    }
    const DuelSubRank pair = manager->duelRankList->GetDuelSubRank(rank);
    if (icon) {
        icon->sprite = pair.duelRank->miniIcon;
    }
    if (glow) {
        TintKeepingAlpha(*glow, pair.duelRank->contextColor);
    }
    if (subRank) {
        // A row shows the sub-rank's name only in the sub-rank's own lettering.
        subRank->SetText(pair.subRank->subRankName);
        subRank->GetNode().SetActive(static_cast<bool>(pair.subRank->displayMaterial));
        if (pair.subRank->displayMaterial) {
            subRank->material = pair.subRank->displayMaterial;
        }
    }
}
