/*
 * Decides at the start of a turn whether the game is won or tied. The check only records a due
 * victor or a tie, and the same call then acts on it. A win disables the pits, halts the turns,
 * lets the registered steps run one after another and then announces the winner. A tie holds the
 * turns while both rows are topped up. The waiting is done in routines, which a recycle stops.
 */
#include "match/board/VictoryRule.h"

#include "engine/base/Random.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "match/board/SlotPopulator.h"
#include "ui/framework/Effect.h"

using Engine::Ref;

namespace {

constexpr float kTiePause = 1.5f;

/// Never all zeros, which would leave an empty row without a move for ever.
BoardDesign::SlotDesign DrawTopUp() {
    BoardDesign::SlotDesign design;
    // Draws again while the largest count is 0; one stone in one pit is enough to end it.
    while (std::ranges::max(design.slots) == 0) {
        std::ranges::generate(design.slots, [] { return Engine::Random::Integer(0, VictoryRule::kLargestTopUp + 1); });
    }
    return design;
}

}  // namespace

ULVARO_REGISTER(VictoryRule);

void Describe(Engine::EnumBuilder<VictoryRule::VictoryType>& type) {
    type.Names({"TargetReached", "Difference", "EmptyRow"});
}

void VictoryRule::Describe(Engine::TypeBuilder<VictoryRule>& type) {
    using Hook = Zekko::TestHookAttribute;
    type.Field("victoryBallAmount", &VictoryRule::victoryBallAmount, Hook{})
        .Field("victoryBallDifferenceAmount", &VictoryRule::victoryBallDifferenceAmount)
        .Field("victoryScoreText", &VictoryRule::victoryScoreText)
        .Field("tieEffect", &VictoryRule::tieEffect)
        .Field("testVictory", &VictoryRule::testVictory, Hook{})
        .Field("testTie", &VictoryRule::testTie, Hook{})
        .Method("Tie", &VictoryRule::Tie, Hook{.name = "Tie Game"})
        .Method("DeclareVictor", &VictoryRule::DeclareVictor, Hook{})
        .Method("ForceWin", &VictoryRule::ForceWin)
        .Method("ForceLose", &VictoryRule::ForceLose);
}

void VictoryRule::RemoveVictorFoundListener(Ref<VictorFoundListener> listener) {
    // The order it was added under is not known here, so each group is searched.
    for (auto& [order, listeners] : VictorFoundListeners) {
        listeners.Remove(listener);
    }
}

void VictoryRule::SetVictoryBallAmount(int amount) {
    // -1 drops the override; any other amount, 0 included, is kept as one.
    overrideVictoryBallAmount = amount == -1 ? std::nullopt : std::optional(amount);
    ShowTarget();
}

void VictoryRule::ShowTarget() const {
    if (victoryScoreText) {
        victoryScoreText->SetText(std::to_string(VictoryBallAmount()));
    }
}

void VictoryRule::TurnStarted(Player& /*player*/) {
    CheckEndConditions();
    // Reset before acting, so that the next turn start judges the scores anew.
    if (std::exchange(isTie, false)) {
        Tie();
    } else if (dueVictor) {
        Win();
    }
}

void VictoryRule::CheckEndConditions() {
    if (testVictory) {
        dueVictor = board->GetPlayerControlledPlayer();
    }
    isTie = isTie || testTie;
    for (const Ref<Player>& player : board->players) {
        // Both stores can be at the target; then the larger one decides.
        const std::optional<VictoryType> condition = ConditionMetBy(*player);
        // An empty row meets the condition for both players, so only the leading score counts.
        // With a target of 30 and scores of 31 and 34, both are past it and 34 wins; at 34 each it
        // is a tie.
        if (condition && player->GetScore() == board->GetLeadingPlayer()->GetScore()) {
            isTie = std::ranges::count(board->players, player->GetScore(), &Player::GetScore) > 1;
            if (!isTie) {
                DeclareVictor(*player, *condition);
            }
        }
    }
}

std::optional<VictoryRule::VictoryType> VictoryRule::ConditionMetBy(const Player& player) const {
    // An amount of 0 turns this test off, as it does for the difference. The first test met names
    // the kind of victory.
    if (VictoryBallAmount() != 0 && player.GetScore() >= VictoryBallAmount()) {
        return VictoryType::TargetReached;
    }
    // With an amount of 10, 18 against 8 is enough and 17 against 8 is not.
    if (victoryBallDifferenceAmount != 0 &&
        player.GetScore() - board->GetTrailingPlayer()->GetScore() >= victoryBallDifferenceAmount) {
        return VictoryType::Difference;
    }
    if (std::ranges::any_of(board->players, &Player::IsSlotsEmpty)) {
        return VictoryType::EmptyRow;
    }
    return std::nullopt;
}

void VictoryRule::DeclareVictor(Player& player, VictoryType victoryType) {
    // Only recorded here; `TurnStarted` acts on it.
    dueVictor = player;
    dueVictoryType = victoryType;
}

void VictoryRule::ForceWin() {
    Force(board->GetPlayerControlledPlayer());
}

void VictoryRule::ForceLose() {
    Force(board->GetPseudoControlledPlayer());
}

void VictoryRule::Force(Ref<Player> victor) {
    if (!isVictorFound && board->gameMode->inGame) {
        dueVictor = victor;
        Win();
    }
}

void VictoryRule::Win() {
    // Later calls end here, so the steps cannot be started a second time.
    if (std::exchange(isVictorFound, true)) {
        return;
    }
    board->DisableAllSlots();
    // The win is found as a turn begins, and that turn will never be played.
    for (const Ref<Player>& player : board->players) {
        player->HideTurnHighlight();
    }
    board->turnManager->Halt(*this);  // Until the recycle.
    TriggerVictorFoundListeners(*dueVictor, dueVictoryType, [this] { AnnounceWinner(); });
}

void VictoryRule::TriggerVictorFoundListeners(Player& victor, VictoryType victoryType, std::function<void()> callback) {
    StartRoutine(TellVictorFound(victor, victoryType, std::move(callback)));
}

Engine::Routine VictoryRule::TellVictorFound(Ref<Player> victor, VictoryType victoryType,
                                             std::function<void()> callback) {
    // A flat copy, group by group, so that listeners added or removed during a wait do not disturb
    // the loop.
    std::vector<Ref<VictorFoundListener>> steps;
    for (const auto& [order, listeners] : VictorFoundListeners) {
        std::ranges::copy(listeners.Copy(), std::back_inserter(steps));
    }
    for (const Ref<VictorFoundListener>& step : steps) {
        // Steps that return 2, 0 and 1 put the callback about 3 seconds after the start. An empty
        // step is passed over.
        if (const float wait = step ? step->OnVictorFound(*victor, victoryType) : 0; wait > 0) {
            co_await Engine::Seconds(wait);
        }
        if (!board->gameMode->inGame) {
            co_return;  // Forfeited meanwhile.
        }
    }
    callback();
}

void VictoryRule::AnnounceWinner() {
    Player& victor = *dueVictor;
    // In a round-based mode the victory is still told to the listeners, but no winner is set here.
    if (!board->gameMode->HasGameTag(GameTag::RoundBased)) {
        board->gameMode->SetWinner(victor);
    }
    VictoryListeners.Trigger(&VictoryListener::OnVictory, victor, dueVictoryType);
}

void VictoryRule::Tie() {
    // `TopUp` ends with the matching `Proceed`.
    board->turnManager->Halt(*this);
    if (tieEffect) {
        tieEffect->Show();
    }
    TieListeners.Trigger(&TieListener::OnTie);
    TiePopulate();
}

Engine::Routine VictoryRule::TopUp() {
    co_await Engine::Seconds(kTiePause);
    // Both sides get the same counts, so neither gains from the tie.
    const BoardDesign::SlotDesign design = DrawTopUp();
    for (const Ref<Player>& player : board->players) {
        player->slotPopulator->PopulateSlots(design);
    }
    // Lets the filling finish before the turns go on.
    co_await Engine::Seconds(SlotPopulator::populateTime);
    board->turnManager->Proceed(*this);
}

void VictoryRule::OnRecycle() {
    // Comes first, so that no waiting step goes on to announce a victor who is cleared below.
    StopAllRoutines();
    isTie = false;
    isVictorFound = false;
    dueVictor = nullptr;
    SetVictoryBallAmount(-1);
}
