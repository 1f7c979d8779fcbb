/*
 * Runs one side of the live board: it orders the slots, starts moves and powerups, and reports
 * their beginning and end. An action passes from `ActivateMove` or `ActivatePowerup` to the
 * initiated listeners, and comes back through `OnMoveComplete` or `OnActivationComplete` to the
 * complete listeners. The slots are disabled in between, and `runningAction` holds the action
 * until it completes.
 */
#include "match/board/Player.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "goods/stars/Ranker.h"
#include "match/board/Board.h"
#include "match/board/PlayerController.h"
#include "match/board/PointRankBoardManager.h"
#include "match/board/Slot.h"
#include "match/board/SlotPopulator.h"
#include "match/board/TurnBoardManager.h"
#include "match/modes/GameResults.h"

using Engine::Ref;

namespace {

constexpr float kHighlightInTime = 0.2f;
constexpr float kHighlightOutTime = 0.5f;

}  // namespace

ULVARO_REGISTER(Player);

void Player::Describe(Engine::TypeBuilder<Player>& type) {
    type.Field("activeMove", &Player::activeMove)
        .Field("reverseOrder", &Player::reverseOrder)
        .Field("activeSlotsBackground", &Player::activeSlotsBackground)
        .Field("colorProfile", &Player::colorProfile);
}

// `playSlots` is filled before the reversal and so keeps scene order, while `slots` ends up in
// sowing order. On a reversed side the store must therefore come first in the scene, to be last
// after the reversal.
void Player::WhenLoaded() {
    slots = GetNode().FindAllBelow<Slot>();
    store = GetNode().FindBelow<Store>();
    for (const Ref<Slot>& slot : slots) {
        slot->player = this;
        if (slot != store) {
            playSlots.push_back(slot);
        }
    }
    if (reverseOrder) {
        std::ranges::reverse(slots);
    }
    if (std::ssize(playSlots) != kPitsPerSide || slots.back() != store) {
        throw std::invalid_argument("a side has six pits, and then its store in sowing order");
    }
    slotPopulator = GetNode().Find<SlotPopulator>();
    controller = GetNode().Find<Controller>();
    if (controller) {
        controller->player = this;
    }
    ResetForNextGame();
}

void Player::WhenCreated() {
    activeSlotsBackground->FadeAlpha(0, 0);
}

// Leaves the counts of moves and powerups alone; `ResetActionCounts` clears those.
void Player::ResetForNextGame() {
    ranker = std::make_shared<PointRanker>(board);
    slotDesign.reset();
    runningAction = nullptr;
}

void Player::OnRecycle() {
    ResetForNextGame();
    HideTurnHighlight();
}

void Player::TriggerActionInitiatedListeners(PlayerActionIndex index) {
    index.player = this;
    // Whatever is not the side's `activeMove` counts as a powerup.
    ++(index.playerAction == activeMove ? movesMade : powerupsUsed);
    runningAction = index.playerAction;
    ActionInitiatedListeners.Trigger(&ActionInitiatedListener::OnActionInitiated, index);
}

void Player::TriggerActionCompleteListeners(PlayerActionIndex index) {
    index.player = this;
    // Cleared before the listeners run, so they find no action running, and one that they start is
    // not wiped afterwards.
    runningAction = nullptr;
    ActionCompleteListeners.Trigger(&ActionCompleteListener::OnActionComplete, index);
}

void Player::ActivateMove(Player& player, Slot& slot) {
    if (!activeMove->IsMoveValid(player, slot)) {
        return;
    }
    // First in the list, so that the rules, which register inside the submission, can overrule the next turn.
    activeMove->AddMoveCompleteListener(this);
    // The rule manager hears of the move in here, before the initiated listeners do.
    activeMove->SubmitMoveTrigger(player, slot);
    TriggerActionInitiatedListeners({activeMove, player, slot});
    DisableSlots();
    HideTurnHighlight();
}

void Player::OnMoveComplete(const MoveResults& moveResults) {
    // The complete listeners run while the slots are still disabled; the side stops listening and
    // enables them only afterwards.
    TriggerActionCompleteListeners({moveResults.move, this, moveResults.movedSlot});
    moveResults.move->RemoveMoveCompleteListener(this);
    EnableSlots();
}

void Player::ListenTo(Powerup& powerup) {
    powerup.AddInitiatedListener(this);
    powerup.AddActivationCompleteListener(this);
}

void Player::ActivatePowerup(Powerup& powerup) {
    // Registered before the activation, so that a powerup which reports its start from inside
    // `Activate` is heard.
    ListenTo(powerup);
    powerup.Activate();
}

void Player::ActivatePowerup(Powerup& powerup, const MoveChoice& moveChoice) {
    ListenTo(powerup);
    powerup.Activate(moveChoice);
}

void Player::OnInitiated(Powerup& /*powerup*/, PlayerActionIndex index) {
    TriggerActionInitiatedListeners(index);
    DisableSlots();
}

void Player::OnActivationComplete(Powerup& powerup, PlayerActionIndex index) {
    TriggerActionCompleteListeners(index);
    board->turnManager->SetPlayerTurn(this);  // A powerup never ends the turn.
    EnableSlots();
    powerup.RemoveActivationCompleteListener(this);
}

// Works on `slots`, so the store gets the flag along with the pits.
void Player::SetPlayable(bool value) const {
    for (const Ref<Slot>& slot : slots) {
        slot->SetPlayable(value);
    }
}

int Player::GetScore() const {
    return store->GetNumberOfBalls();
}

int Player::GetNumberOfBalls() const {
    int count = 0;
    for (const Ref<Slot>& pit : playSlots) {
        count += pit->GetNumberOfBalls();
    }
    return count;
}

// With seven slots, 4 on from index 5 is target 9: index 2 of the player (9 - 2) / 7 = 1 further
// on. Going 3 back from index 1 gives target -2; adding the count before the second remainder
// makes that index 5, and (-2 - 5) / 7 = -1 names the player before. Subtracting the index first
// keeps the division exact for negative targets.
Ref<Slot> Player::GetSlotAfter(const Slot& slot, int amount) const {
    const int count = static_cast<int>(slots.size());
    const int target = slot.GetIndex() + amount;
    const int index = (target % count + count) % count;
    return GetPlayerAfter((target - index) / count)->slots.at(index);
}

Ref<Player> Player::GetPlayerAfter(int count) const {
    return board->GetPlayerAfter(const_cast<Player*>(this), count);
}

Ref<PlayerController> Player::GetPlayerController() const {
    return controller.As<PlayerController>();
}

bool Player::HasCurrentTurn() const {
    return board->turnManager->activePlayer == this;
}

void Player::InstallController(std::unique_ptr<Controller> replacement) {
    replacement->player = this;
    // `controller` already points to the replacement when the old one is destroyed, and the node
    // takes ownership last. Moving the `unique_ptr` does not move the object, so the reference
    // stays valid.
    Engine::DestroyNow(std::exchange(controller, *replacement));
    GetNode().Add(std::move(replacement));
}

void Player::OnTurnBegun() const {
    activeSlotsBackground->color.a = 1;
    activeSlotsBackground->FadeAlpha(1, kHighlightInTime);
}

void Player::HideTurnHighlight() const {
    activeSlotsBackground->FadeAlpha(0, kHighlightOutTime);
}

// Needs a controller, for its profile. The score counts the store alone, and a side without a
// ranker reports 0 for both rank values.
PlayerGameResult Player::GetResults() const {
    return {.profile = controller->profile,
            .movesMade = movesMade,
            .powerupsUsed = powerupsUsed,
            .score = GetScore(),
            .rankValue = ranker ? ranker->GetRankValue() : 0,
            .rank = ranker ? static_cast<int>(ranker->GetRank()) : 0};
}
