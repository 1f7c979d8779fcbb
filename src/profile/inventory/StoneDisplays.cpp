/*
 * Lists the stones that the player owns and previews the selected one with its buffs. The cells
 * come from the wares in the player's inventory whose content is a Ball. The preview resolves its
 * item to that ball and then draws the name, one line for each buff and a live copy of the stone.
 */
#include "profile/inventory/StoneDisplays.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Ball.h"
#include "match/board/PlayerBuff.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/ColorProfileAssign.h"

ULVARO_REGISTER(StoneItemDisplay);

void StoneItemDisplay::Describe(Engine::TypeBuilder<StoneItemDisplay>& type) {
    type.Base<InventoryItemDisplay>()
        .Field("stoneIcon", &StoneItemDisplay::stoneIcon)
        .Field("defaultBall", &StoneItemDisplay::defaultBall);
}

// Leaves out the default ball, which is recognised by identity and not by name. Stones are read
// from the plain inventory, not from the stacks that powerups and shards use, so no amount is set
// here.
std::vector<InventoryItemDisplay::Entry> StoneItemDisplay::GetInventoryItems() const {
    std::vector<Entry> entries;
    for (const auto& ware : CharacterManager::Player().inventory.GetWares<Ball>()) {
        if (ware->GetContent<Ball>() != defaultBall) {
            entries.emplace_back(Item{.ware = ware});
        }
    }
    return entries;
}

// Needs an item whose content is a ball, as neither is checked.
void StoneItemDisplay::OnDisplayInventoryItem() {
    stoneIcon->sprite = ContentOf<Ball>(GetItem())->icon;
}

ULVARO_REGISTER(PlayerBuffDisplay);

void PlayerBuffDisplay::Describe(Engine::TypeBuilder<PlayerBuffDisplay>& type) {
    type.Field("buffIcon", &PlayerBuffDisplay::buffIcon).Field("buffDescription", &PlayerBuffDisplay::buffDescription);
}

// Fills one line of the buff list, and is called by PreviewStone for each buff of the stone.
void PlayerBuffDisplay::DisplayBuff(const PlayerBuff& buff) const {
    buffIcon->sprite = buff.icon;
    buffDescription->SetText(buff.buffDescription);
}

ULVARO_REGISTER(StoneInventoryPreviewDisplay);

void StoneInventoryPreviewDisplay::Describe(Engine::TypeBuilder<StoneInventoryPreviewDisplay>& type) {
    type.Base<InventoryPreviewDisplay>()
        .Field("previewParent", &StoneInventoryPreviewDisplay::previewParent)
        .Field("stoneName", &StoneInventoryPreviewDisplay::stoneName)
        .Field("buffsParent", &StoneInventoryPreviewDisplay::buffsParent)
        .Field("noBuffsPanel", &StoneInventoryPreviewDisplay::noBuffsPanel);
}

// Works from the ball alone and reads nothing from inventoryItem.
void StoneInventoryPreviewDisplay::PreviewStone(const Ball& stone) {
    stoneName->SetText(stone.stoneName);
    // The list is given its parent before it is asked to show any lines.
    buffList.Initialize(buffsParent);
    buffList.Show(stone.buffs, [](const auto& buff, PlayerBuffDisplay& line) { line.DisplayBuff(*buff); });
    // Stands in for the list when the stone has no buffs.
    noBuffsPanel->SetActive(stone.buffs.empty());
    Tamsel::ColorProfileAssign::AssignAllComponents(*previewParent, stone.colors, Engine::Include::Inactive);
    liveCopy.Show(stone.GetNode(), *previewParent);
}

// Expects inventoryItem to be set and to hold a ball.
void StoneInventoryPreviewDisplay::OnPreviewInventoryItem() {
    PreviewStone(*InventoryItemDisplay::ContentOf<Ball>(inventoryItem));
}
