/*
 * Fills a shop shelf with tiles and lets the player buy, equip or try on what they show. ShowStock
 * turns a stock into a sorted list of wares, and a routine then makes a tile for each ware, with a
 * pause before each if `delay` is set. Taps on a tile change the player's profile, which is the
 * shared state that tiles and shelf read again when they redraw. An equip goes back from the tile
 * to the shelf through EquipListener, and the shelf then tells its tiles whether the default ware
 * counts as worn.
 */
#include "economy/shop/StockDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "economy/EconomicManager.h"
#include "economy/shop/CustomizeDisplay.h"
#include "economy/shop/StoreServices.h"
#include "economy/shop/WarePreviewDisplay.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/core/Numbers.h"
#include "foundation/localization/TranslateField.h"
#include "profile/avatars/AvatarComponentPurchasable.h"
#include "profile/customization/PartPicture.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/ButtonAnimatable.h"
#include "ui/framework/Effect.h"

ULVARO_REGISTER(WarePreviewDisplay);
ULVARO_REGISTER(WareDisplay);
ULVARO_REGISTER(StockDisplay);

using Engine::Ref;
using Mercantile::Ware;
using Mercantile::WareInventory;

namespace {

/// What the shelf reports a purchase as.
struct WareSink : CurrencySinkAble {
    // Holds the ware by reference, so a sink must not outlive it; BuyWare makes one as a temporary
    // that lasts for the report call.
    explicit WareSink(const Ware& ware) : ware(ware) {}
    std::string SinkType() const override { return "Ware"; }
    std::string SinkId() const override { return ware.Name(); }
    const Ware& ware;
};

// BuyWare compares strictly: a ware at exactly 100,000 earns nothing, one at 100,001 does.
constexpr double kExpensivePrice = 100'000;
constexpr int kShopaholicPurchases = 50;

void Grant(StoreAchievements::Achievement achievement) {
    if (auto* achievements = Engine::Provided<StoreAchievements>()) {
        achievements->Grant(achievement);
    }
}

}  // namespace

void WarePreviewDisplay::Describe(Engine::TypeBuilder<WarePreviewDisplay>& type) {
    type.Field("customizeDisplay", &WarePreviewDisplay::customizeDisplay, Engine::Unsaved{});
}

void WarePreviewDisplay::WhenCreated() {
    customizeDisplay = GetNode().FindAbove<CustomizeDisplay>(Engine::Include::Inactive);
}

void WareDisplay::Describe(Engine::TypeBuilder<WareDisplay>& type) {
    type.Field("bought", &WareDisplay::bought)
        .Field("unbought", &WareDisplay::unbought)
        .Field("background", &WareDisplay::background)
        .Field("image", &WareDisplay::image)
        .Field("price", &WareDisplay::price)
        .Field("buyButton", &WareDisplay::buyButton)
        .Field("discoverable", &WareDisplay::discoverable)
        .Field("defaultEquippedSign", &WareDisplay::defaultEquippedSign)
        .Field("equippedSign", &WareDisplay::equippedSign)
        .Field("purchaseEffect", &WareDisplay::purchaseEffect)
        .Field("confirmText", &WareDisplay::confirmText, Redadaz::TranslateField{})
        .Field("priceIcon", &WareDisplay::priceIcon)
        .Field("confirmSeconds", &WareDisplay::confirmSeconds, Engine::AtLeast{0})
        .Field("ware", &WareDisplay::ware, Engine::Unsaved{})
        .Method("OnTapBuy", &WareDisplay::OnTapBuy)
        .Method("OnTapPrice", &WareDisplay::OnTapPrice)
        .Method("OnTapPreview", &WareDisplay::OnTapPreview);
}

void WareDisplay::WhenCreated() {
    // Inactive ancestors count too, so a tile under a hidden screen still finds it. Either link
    // can stay null, and the code that uses them checks for that.
    customizeDisplay = GetNode().FindAbove<CustomizeDisplay>(Engine::Include::Inactive);
    stockDisplay = GetNode().FindAbove<StockDisplay>(Engine::Include::Inactive);
    discoverable.UpdateDiscovery(*this);
}

void WareDisplay::DisplayWare(Ware& shown) {
    // A pooled tile that asked for another ware asks no more.
    StopAsking();
    // Set only after StopAsking, because ShowQuestion writes the price of whatever ware the tile
    // holds at that moment.
    ware = shown;
    // Comes before the drawing, so that a ware with a price of 0 shows as owned at once and not
    // with a buy button.
    CheckFreeWare();
    UpdateDisplay();
    warePreviewDisplay = customizeDisplay ? customizeDisplay->GetWarePreviewDisplayOf(shown) : nullptr;
}

void WareDisplay::CheckFreeWare() const {
    PlayerProfile& player = CharacterManager::Player();
    // The ownership test keeps a free ware from being added again each time a tile shows it.
    if (ware->price.value == 0 && !player.inventory.HasWare(ware)) {
        player.AddWare(*ware);
    }
}

bool WareDisplay::HasUndiscovered() const {
    // A tile exists before DisplayWare gives it a ware, and until then it answers false.
    return ware && CharacterManager::Player().undiscoveredInventory.HasWare(ware);
}

void WareDisplay::DiscoverWare() {
    PlayerProfile& player = CharacterManager::Player();
    if (player.undiscoveredInventory.HasWare(ware)) {
        player.undiscoveredInventory.RemoveWare(ware);
    }
    // Follows the removal because HasUndiscovered reads the same inventory; the other way round,
    // the badge would be drawn from the old answer.
    discoverable.UpdateDiscovery();
}

// Draws from the profile as it stands and keeps no owned flag of its own, so it can be called
// again after a purchase or an equip. Without a ware the tile stays as it is.
void WareDisplay::UpdateDisplay() {
    if (!ware) {
        return;
    }
    if (image) {
        image->sprite = ware->image;
        PartPicture::Show(*ware, *image);
    }
    discoverable.UpdateDiscovery();
    if (CharacterManager::Player().inventory.HasWare(ware)) {
        DisplayOnBought();
    } else {
        DisplayOnUnbought();
    }
}

void WareDisplay::DisplayOnBought() {
    if (buyButton) {
        buyButton->SetActive(false);
    }
    if (background && bought) {
        background->sprite = bought;
    }
    if (equippedSign) {
        equippedSign->SetActive(CharacterManager::Player().IsWareEquipped(*ware));
    }
}

void WareDisplay::DisplayOnUnbought() {
    if (price) {
        // Rounds to the nearest whole number, halves upward: 99.5 would read as 100.
        price->SetText(Core::Comma(std::llround(ware->price.value)));
    }
    if (buyButton) {
        buyButton->SetActive(true);
    }
    if (background && unbought) {
        background->sprite = unbought;
    }
}

// Equipping hangs on ownership, not on payment: a purchase that lands in the inventory goes
// through ToggleEquip at once, and so does a ware already owned. A false result therefore does not
// mean that nothing changed.
bool WareDisplay::BuyWare() {
    PlayerProfile& player = CharacterManager::Player();
    // A short wallet raises its insufficient-funds event, which brings up the funds popup.
    const bool paid = player.inventory.Using(&EconomicManager::GameWallet()).Buy(ware);
    if (paid) {
        if (auto* report = Engine::Provided<StoreReport>()) {
            report->RegisterSpending(ware->price, WareSink(*ware));
        }
        if (purchaseEffect) {
            purchaseEffect->Show();
        }
        if (const auto animation = GetNode().FindBelow<Tamsel::ButtonAnimatable>()) {
            animation->PlayButtonAnimation();
        }
        if (ware->price.value > kExpensivePrice) {
            Grant(StoreAchievements::Achievement::ExpensiveTastes);
        }
        // Counts first and compares after: with 50 earlier purchases the counter becomes 51, which
        // exceeds 50 and grants. Later purchases ask for the grant again.
        if (++player.itemsBought > kShopaholicPurchases) {
            Grant(StoreAchievements::Achievement::Shopaholic);
        }
        Engine::Log::Info("Bought " + ware->Name());
    }
    if (player.inventory.HasWare(ware)) {
        ToggleEquip();
    }
    // Needed even after an equip, since EquipWare refreshes tiles through the shelf and a tile may
    // have none.
    UpdateDisplay();
    return paid;
}

void WareDisplay::OnTapPrice() {
    if (!ware) {
        return;
    }
    // No question is asked when this is the second tap, when there is no text to ask with, or when
    // the ware is owned, where BuyWare goes on to toggle the equipment.
    if (askingToBuy || confirmText.empty() || CharacterManager::Player().inventory.HasWare(ware)) {
        StopAsking();
        OnTapBuy();
        return;
    }
    // One tile asks at a time.
    if (stockDisplay) {
        for (const Engine::Ref<WareDisplay>& tile : stockDisplay->Tiles()) {
            if (tile && tile.Get() != this) {
                tile->StopAsking();
            }
        }
    }
    DiscoverWare();
    if (customizeDisplay) {
        customizeDisplay->PreviewWare(*ware);
    }
    askingToBuy = true;
    ShowQuestion(true);
    // With the default of 3 seconds, a second tap after 2 seconds buys, while one after 4 finds
    // the flag cleared and asks anew.
    asking = RunAfter(confirmSeconds, [this] { StopAsking(); });
}

void WareDisplay::StopAsking() {
    asking.Stop();
    // The exchange reads and clears the flag in one step, so the button is restored once per
    // question however often this is called. That matters because ShowQuestion moves the label
    // relative to where it is.
    if (std::exchange(askingToBuy, false)) {
        ShowQuestion(false);
    }
}

// Calls must alternate between true and false. A label with a left offset of 60 goes to 12 while
// the question shows and back to 60 afterwards; two calls with true in a row would leave it at
// -36.
void WareDisplay::ShowQuestion(bool asked) {
    if (priceIcon) {
        priceIcon->SetActive(!asked);
    }
    if (!price || !ware) {
        return;
    }
    if (const auto label = price->GetNode().GetRect()) {
        // The coin's room, which the question takes.
        constexpr float kIconRoom = 48;
        const Engine::Vec2 offset = label->OffsetMin();
        label->SetOffsetMin({offset.x + (asked ? -kIconRoom : kIconRoom), offset.y});
    }
    price->SetText(asked ? confirmText : Core::Comma(std::llround(ware->price.value)));
}

// Spends nothing: an owned ware is put on or taken off, another is tried on if there is a
// customization screen.
void WareDisplay::OnTapPreview() {
    DiscoverWare();
    if (CharacterManager::Player().inventory.HasWare(ware)) {
        ToggleEquip();
    } else if (customizeDisplay) {
        customizeDisplay->PreviewWare(*ware);
    }
}

// The flag speaks for the whole shelf, so a true lights the sign just on a tile whose ware is a
// default one; other tiles leave theirs untouched.
void WareDisplay::UpdateEquippedChange(bool defaultEquipped) {
    if (!defaultEquippedSign) {
        return;
    }
    if (!defaultEquipped) {
        defaultEquippedSign->SetActive(false);
    } else if (ware && PlayerProfile::DefaultInventory().HasWare(ware)) {
        defaultEquippedSign->SetActive(true);
    }
}

void WareDisplay::ToggleEquip() {
    if (CharacterManager::Player().IsWareEquipped(*ware)) {
        UnEquipWare();
    } else {
        EquipWare();
    }
}

void WareDisplay::EquipWare() {
    // A copy of the reference, so that the calls below speak of the same ware even if a listener
    // makes the tile show another.
    const Ref<Ware> shown = ware;
    CharacterManager::Player().EquipWare(*shown);
    // The profile has changed by now, which the shelf's OnEquip needs: it counts worn wares from
    // the profile again.
    equipListeners.Trigger(&EquipListener::OnEquip, *shown);
    if (stockDisplay) {
        // Redraws the neighbours too, as putting this ware on may have taken another off, whose
        // equipped sign must then go.
        stockDisplay->UpdateWares();
    }
    if (warePreviewDisplay) {
        warePreviewDisplay->UpdateEquipped(*shown);
    }
}

void WareDisplay::UnEquipWare() {
    // Keeps the order of EquipWare: profile, listeners, shelf, preview, with the ware held for the
    // length of the call.
    const Ref<Ware> shown = ware;
    CharacterManager::Player().UnequipWare(*shown);
    equipListeners.Trigger(&EquipListener::OnUnequip, *shown);
    if (stockDisplay) {
        stockDisplay->UpdateWares();
    }
    if (warePreviewDisplay) {
        warePreviewDisplay->UpdateUnequipped(*shown);
    }
}

void StockDisplay::Describe(Engine::TypeBuilder<StockDisplay>& type) {
    type.Field("delay", &StockDisplay::delay)
        .Field("stock", &StockDisplay::stock)
        .Field("noItemsPanel", &StockDisplay::noItemsPanel)
        .Field("wareDisplay", &StockDisplay::wareDisplay)
        .Field("layout", &StockDisplay::layout)
        .Field("initialized", &StockDisplay::initialized, Engine::Unsaved{})
        .Field("defaultEquipped", &StockDisplay::defaultEquipped, Engine::Unsaved{});
}

void StockDisplay::WhenEnabled() {
    if (const Ref<Mercantile::Stock> shown = stock) {
        // Emptied so that ShowStock sees a different stock and rebuilds the tiles. Left in place,
        // it would compare equal and the old tiles would merely be redrawn.
        stock = nullptr;
        ShowStock(shown);
    }
}

void StockDisplay::ShowStock(Ref<Mercantile::Stock> shown) {
    // The same stock again keeps its tiles and scroll position. A null one destroys the tiles, and
    // UpdateStock then returns early.
    if (shown != stock) {
        ClearStock();
    }
    stock = shown;
    UpdateStock();
}

void StockDisplay::UpdateStock() {
    if (!stock) {
        return;
    }
    // Must come first: CreateWares copies this list, and UpdateWareDefaults compares it with what
    // the player wears.
    MakeInventory();
    if (initialized) {
        UpdateWares();
    } else {
        CreateWares();
    }
    UpdateWareDefaults();
}

void StockDisplay::MakeInventory() {
    inventory.wares = GetDisplayWares(*stock);
    // The tiles' pictures are read on the worker while the tiles come one by one, and then what a try-on puts on the
    // rig, so that neither the shelf's frames nor a try-on's wait for the disk.
    for (const Ref<Ware>& shelved : inventory.wares) {
        if (shelved && shelved->image) {
            shelved->image->ReadAhead();
        }
    }
    for (const Ref<Ware>& shelved : inventory.wares) {
        if (shelved) {
            PartPicture::ReadAhead(*shelved);
        }
    }
    // Listeners run before the tiles of a new stock exist, so they can rely on Inventory() here
    // but not on Tiles().
    TriggerInventoryListeners();
}

Gender StockDisplay::GetGender() {
    for (const Ref<Ware>& worn : CharacterManager::Player().CurrentLook().Inventory().wares) {
        if (!worn) {
            continue;
        }
        // Neutral parts are passed over, so a neutral hat worn before a gendered coat does not
        // decide. If nothing worn declares a gender, the result is Neutral, and neutral wares then
        // fall into the group for the player's own gender.
        if (const auto part = worn->GetContent<AvatarComponentPurchasable>(); part && part->gender != Gender::Neutral) {
            return part->gender;
        }
    }
    return Gender::Neutral;
}

WareInventory::List StockDisplay::GetDisplayWares(const Mercantile::Stock& shown) {
    PlayerProfile& player = CharacterManager::Player();
    // The wares that come from the player's inventory go in before the listed ones, and so stay
    // ahead of them within a group.
    WareInventory::List wares = shown.GetStockableWares(player.inventory);
    for (const Ref<Ware>& listed : shown.inventory.wares) {
        if (listed) {
            wares.push_back(listed);
        }
    }
    // The groups in the order the shelf shows them; a stable sort keeps the listed order within each.
    const Gender gender = GetGender();
    const WareInventory& defaults = PlayerProfile::DefaultInventory();
    std::map<const Ware*, int> group;
    for (const Ref<Ware>& ware : wares) {
        const auto part = ware->GetContent<AvatarComponentPurchasable>();
        // The tests run in order, so a default ware lands in group 0 whatever its gender, and a
        // ware without an avatar part that is not a default lands in 3. Wares listed as other
        // gender, neutral, default, matching get 3, 2, 0, 1 and are shown as default, matching,
        // neutral, other.
        group[ware.Get()] = defaults.HasWare(ware)                    ? 0
                            : part && part->gender == gender          ? 1
                            : part && part->gender == Gender::Neutral ? 2
                                                                      : 3;
    }
    std::ranges::stable_sort(wares, {}, [&](const Ref<Ware>& ware) { return group.at(ware.Get()); });
    return wares;
}

void StockDisplay::CreateWares() {
    wareDisplays.clear();
    if (noItemsPanel) {
        noItemsPanel->SetActive(inventory.wares.empty());
    }
    creating.Stop();
    // The routine goes through its own copy, so that a new stock cannot change the list under it.
    creating = StartRoutine(CreateWaresOneByOne(inventory.wares));
    // Set while the tiles are still to come, so that showing the same stock again meanwhile
    // redraws what is there and does not start a second routine.
    initialized = true;
}

Engine::Routine StockDisplay::CreateWaresOneByOne(WareInventory::List wares) {
    for (const Ref<Ware>& ware : wares) {
        // The pause also precedes the first tile: a delay of 0.1 with 20 wares takes about 2
        // seconds. At 0 the loop does not pause at all.
        if (delay > 0) {
            co_await Engine::Seconds(delay);
        }
        if (ware) {
            CreateWareDisplayFor(*ware);
            // A tile made just now has missed earlier rounds, so the default sign is worked out
            // again after each one.
            UpdateWareDefaults();
        }
    }
}

void StockDisplay::CreateWareDisplayFor(Ware& ware) {
    const Ref<WareDisplay> tile = Engine::Instantiate(*wareDisplay, layout);
    // Named after the ware, so that a script can find the tile.
    tile->GetNode().SetName(ware.Name());
    tile->GetNode().SetActive(true);
    // Needs the tile's WhenCreated to have run, since it looks up the preview through the
    // customizeDisplay found there.
    tile->DisplayWare(ware);
    // From here on, an equip on this tile reaches OnEquip or OnUnequip, which refresh the default
    // signs of the whole shelf.
    tile->AddEquipListener(this);
    wareDisplays.push_back(tile);
}

void StockDisplay::ClearStock() {
    initialized = false;
    // Stopped before the tiles are destroyed; otherwise the routine would go on adding wares of
    // the old stock.
    creating.Stop();
    if (const auto scroll = GetNode().FindAbove<Engine::ScrollView>(); scroll && scroll->content) {
        const Engine::Vec2 position = scroll->content->AnchoredPosition();
        scroll->content->SetAnchoredPosition({position.x, 0});
    }
    for (const Ref<WareDisplay>& tile : wareDisplays) {
        if (tile) {
            Engine::Destroy(tile->GetNode());
        }
    }
    wareDisplays.clear();
}

void StockDisplay::UpdateWares() {
    // Goes through the scene tree and not through wareDisplays, so tiles under this node that the
    // shelf did not make are redrawn as well.
    for (const Ref<WareDisplay>& tile : GetNode().FindAllBelow<WareDisplay>()) {
        tile->UpdateDisplay();
    }
}

void StockDisplay::OnEquip(Ware& /*ware*/) {
    UpdateWareDefaults();
}

void StockDisplay::OnUnequip(Ware& /*ware*/) {
    UpdateWareDefaults();
}

Ref<Ware> StockDisplay::GetCurrentWare() const {
    if (!stock) {
        return nullptr;
    }
    PlayerProfile& player = CharacterManager::Player();
    // Searches the stock's own list in its own order, not the sorted one, so owned wares that the
    // shelf adds beyond the stock are not considered.
    for (const Ref<Ware>& ware : stock->inventory.wares) {
        if (ware && player.IsWareEquipped(*ware)) {
            return ware;
        }
    }
    for (const Ref<Ware>& ware : stock->inventory.wares) {
        if (ware && PlayerProfile::DefaultInventory().HasWare(ware)) {
            return ware;
        }
    }
    return nullptr;
}

void StockDisplay::CollectAllStocks() {
    // `stock` will point into this object, which is why it is kept as a member. Nothing is drawn
    // here; the shelf builds its tiles from it when it is next enabled.
    collected = std::make_shared<Mercantile::Stock>();
    if (const auto screen = GetNode().FindAbove<CustomizeDisplay>(Engine::Include::Inactive)) {
        for (const auto& tab : screen->GetNode().FindAllBelow<CustomizationTypeDisplay>(Engine::Include::Inactive)) {
            if (const Ref<Mercantile::Stock> tabStock = tab->Stock()) {
                for (const Ref<Ware>& ware : tabStock->inventory.wares) {
                    // Tabs may share wares, and this keeps the first occurrence of each.
                    if (ware && !collected->inventory.HasWare(ware)) {
                        collected->inventory.wares.push_back(ware);
                    }
                }
            }
        }
    }
    stock = collected.get();
}

void StockDisplay::CheckDefaultEquipped() {
    PlayerProfile& player = CharacterManager::Player();
    // An empty shelf holds no look items.
    const bool lookItems =
        !inventory.wares.empty() && inventory.wares.front() && Look::HasLookContent(*inventory.wares.front());
    // The first ware decides for the whole shelf whether to compare with the current look or with
    // the equipped inventory, so a shelf should not mix the two kinds.
    const WareInventory& worn = lookItems ? player.CurrentLook().Inventory() : player.equippedInventory;
    const auto equipped = worn.GetBoughtWares(inventory).size();
    const bool holdsDefault =
        PlayerProfile::DefaultInventory().HasWare([&](Ware& ware) { return inventory.HasWare(&ware); });
    // True when the shelf offers a default ware and the player wears nothing from the shelf.
    // Wearing one of its wares makes `equipped` 1 and the flag false, even if that ware is the
    // default, which then has its ordinary equipped sign.
    defaultEquipped = holdsDefault && equipped == 0;
}

void StockDisplay::UpdateWareDefaults() {
    CheckDefaultEquipped();
    for (const Ref<WareDisplay>& tile : wareDisplays) {
        if (tile) {
            tile->UpdateEquippedChange(defaultEquipped);
        }
    }
}
