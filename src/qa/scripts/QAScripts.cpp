/*
 * Changes the state of a running game from small on-screen buttons: money, rank points, powerups
 * and the outcome of a match. Each script carries no target of its own but finds it at the press,
 * either as a component on its own node through `Beside` or through the managers of the game. It
 * then calls the same wallet, inventory, board or rule objects that hold the real state. A missing
 * target throws a `logic_error`.
 */
#include "qa/scripts/QAScripts.h"

#include "economy/EconomicManager.h"
#include "economy/counters/CurrencyDisplay.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/SceneHelpers.h"
#include "goods/wallet/Currency.h"
#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "match/board/GameModeManager.h"
#include "match/board/PointRankBoardManager.h"
#include "match/board/VictoryRule.h"
#include "profile/inventory/InventoryDisplaySet.h"
#include "profile/inventory/PowerupDisplays.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "qa/zekko/ManualTestManager.h"

namespace Zekko {

using namespace Engine;

namespace {

// Returns a reference, so callers need no null check. The message names both the script and the
// component it lacks, which tells where in the scene to add it. Callers use the reference within
// the same call and keep it nowhere.
template <class T>
T& Beside(const Component& script) {
    const Ref<T> found = script.GetNode().Find<T>();
    if (!found) {
        throw std::logic_error(script.GetType().name + " needs a " + TypeOf<T>().name + " on its node");
    }
    return *found;
}

Ref<Mercantile::Currency> CurrencyOf(const Component& script) {
    CurrencyDisplay& display = Beside<CurrencyDisplay>(script);
    // The currency is read through reflection, by the name under which `CurrencyDisplay` describes
    // it. The result of `FindField` is used unchecked, so renaming that field or changing its type
    // must be matched here.
    return display.GetType().FindField("currency")->Get(Value::Of(display)).As<Ref<Mercantile::Currency>>();
}

Mercantile::MultiWare OneOf(const Component& script) {
    const auto& item = Beside<PowerupItemDisplay>(script).GetItem();
    if (!item) {
        throw std::logic_error("the powerup cell shows nothing");
    }
    // The item's own ware goes first, and the one in its `multiWare` stands in when that is not
    // set. The amount is fixed at 1 whatever the item holds, so each press moves the stock by a
    // single piece.
    return {.tag = item->multiWare.tag, .ware = item->ware ? item->ware : item->multiWare.ware, .amount = 1};
}

}  // namespace

ULVARO_REGISTER(CurrencyQAScript);

void CurrencyQAScript::Describe(TypeBuilder<CurrencyQAScript>& type) {
    type.Field("amount", &CurrencyQAScript::amount)
        .Method("IncreaseCurrency", &CurrencyQAScript::IncreaseCurrency, ButtonAttribute{"+", {50, 30}, {}, {}})
        .Method("DecreaseCurrency", &CurrencyQAScript::DecreaseCurrency, ButtonAttribute{"-", {-50, 30}, {}, {}});
}

void CurrencyQAScript::IncreaseCurrency() {
    // The currency is looked up at each press, so the button follows the counter if that is given
    // another currency.
    EconomicManager::GameWallet().AddCurrency(static_cast<float>(amount), CurrencyOf(*this));
}

void CurrencyQAScript::DecreaseCurrency() {
    EconomicManager::GameWallet().SpendCurrency({static_cast<float>(amount), CurrencyOf(*this)}, true);
}

ULVARO_REGISTER(PointRankQAScript);

void PointRankQAScript::Describe(TypeBuilder<PointRankQAScript>& type) {
    type.Method("IncreasePointRank", &PointRankQAScript::IncreasePointRank, ButtonAttribute{"+", {100, 50}, {}, {}})
        .Method("DecreasePointRank", &PointRankQAScript::DecreasePointRank, ButtonAttribute{"-", {-100, 50}, {}, {}});
}

// Serves both buttons, with a negative number for fewer points. The mode, its board and the
// board's rank manager are checked in that order, as each is reached through the one before. The
// board's own rectangle goes along with the points.
void PointRankQAScript::AddPoints(float points) {
    const Ref<GameMode> mode = GameModeManager::Instance()->currentGameMode;
    if (!mode || !mode->board || !mode->board->pointRankBoardManager) {
        throw std::logic_error("the point rank changes only in a game");
    }
    const Board& board = *mode->board;
    board.pointRankBoardManager->AddRankPoints(points, board.GetNode().GetRect());
}

ULVARO_REGISTER(PowerupQAScript);

void PowerupQAScript::Describe(TypeBuilder<PowerupQAScript>& type) {
    type.Method("IncreasePowerupAmount", &PowerupQAScript::IncreasePowerupAmount,
                ButtonAttribute{"+", {0, -50}, {}, {}})
        .Method("DecreasePowerupAmount", &PowerupQAScript::DecreasePowerupAmount,
                ButtonAttribute{"-", {0, 50}, {}, {}});
}

void PowerupQAScript::WhenStarted() {
    const Ref<ManualTestManager> overlay = ManualTestManager::Instance();
    if (!overlay) {
        throw std::logic_error("PowerupQAScript needs a ManualTestManager in the scene");
    }
    // A release run looks for nothing.
    overlay->Refresh();
}

void PowerupQAScript::IncreasePowerupAmount() {
    // The inventory changes first and the list is refreshed after it; the other way round the
    // cells would show the old amount. An empty cell throws in `OneOf` before either happens.
    CharacterManager::Player().MultiWareInventory().AddMultiWare(OneOf(*this));
    RefreshList();
}

void PowerupQAScript::DecreasePowerupAmount() {
    CharacterManager::Player().MultiWareInventory().RemoveMultiWare(OneOf(*this), false, false);
    RefreshList();
}

void PowerupQAScript::RefreshList() const {
    // A cell that stands outside an `InventoryDisplaySet` is allowed: the inventory still changes
    // and there is just no list to redraw.
    if (const Ref<InventoryDisplaySet> list = Core::GetComponentInParents<InventoryDisplaySet>(*this)) {
        list->UpdateDisplay();
    }
}

ULVARO_REGISTER(VictoryQAScript);

void VictoryQAScript::Describe(TypeBuilder<VictoryQAScript>& type) {
    type.Method("Win", &VictoryQAScript::Win, ButtonAttribute{"Win", {0, 0}, {0.4f, -0.3f}, {}})
        .Method("Lose", &VictoryQAScript::Lose, ButtonAttribute{"Lose", {0, 60}, {0.4f, -0.3f}, {}});
}

void VictoryQAScript::Win() {
    // The script has to sit on the node of the `VictoryRule`, since no other node is searched.
    Beside<VictoryRule>(*this).ForceWin();
}

void VictoryQAScript::Lose() {
    Beside<VictoryRule>(*this).ForceLose();
}

}  // namespace Zekko
