/*
 * Sets up duels, reads the board and plays the human's side by tapping pits and powerups. Each
 * play waits until the human may move, taps, and then waits for the turn counter to move on or the
 * game to end. Autoplay puts the game's own Mind on top: it plans a turn, plays the steps through
 * the same taps and plans again. Board state is looked up from the running game on each call, and
 * a Table holds only its driver.
 */
#include "drive/Table.h"

#include "drive/Targets.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "game/match/hud/powerups/PowerupDisplay.h"
#include "game/match/hud/powerups/PowerupDisplayManager.h"
#include "game/tutorials/TutorialSet.h"
#include "match/ai/AIController.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/PlayerController.h"
#include "match/board/SideLoadout.h"
#include "match/board/Slot.h"
#include "match/board/SlotPowerup.h"
#include "ui/shell/PopupDisplay.h"

namespace Drive {
namespace {

/// Long enough for any transition to end.
constexpr float kSettleTime = 1;
/// A strong opponent's chain of free turns can be long.
constexpr float kLongestWait = 300;

Player& Human() {
    return *Table::GetBoard().GetPlayerControlledPlayer();
}

std::array<Player*, 2> HumanAndOpponent() {
    // Human first: ReadCounts and Preset both walk the sides in this order, which is what gives
    // Counts its layout.
    return {&Human(), Table::GetBoard().GetPseudoControlledPlayer().Get()};
}

/// The first challenger's double. It has no level, so games against it leave the campaign as it is.
CharacterProfile& SparringPartner(int skill) {
    static Engine::Ref<CharacterProfile> partner;
    if (!partner) {
        partner = Engine::Content().Copy(*ChallengeManager::Instance()->GetChallengerAtLevel(1));
        partner->level = 0;
    }
    // One copy serves all duels, so this also changes the profile that an earlier call returned.
    partner->skillLevel = skill;
    return *partner;
}

void Preset(const Table::Counts& counts) {
    auto count = counts.begin();
    for (Player* side : HumanAndOpponent()) {
        // Replaces any earlier design of the side, powerups included, so those are filled in again
        // from the loadout below. That is why Equip has to run before Preset.
        BoardDesign::SlotDesign& design = side->slotDesign.emplace().slotDesign;
        std::copy_n(count, kPitsPerSide, design.slots.begin());
        if (side->reverseOrder) {
            // Counts are in sowing order, and such a side lists its design the other way round: 1
            // 2 3 4 5 6 is written as 6 5 4 3 2 1.
            std::ranges::reverse(design.slots);
        }
        design.store = count[kPitsPerSide];
        if (const Loadout* loadout = LoadoutOf(*side)) {
            side->slotDesign->powerups = loadout->NonNullPowerups();
        }
        // Skips the pits and the store: with six pits, the human's numbers are entries 0 to 6 and
        // the opponent's 7 to 13.
        count += MindPlayer::kSlots;
    }
}

void Equip(const Player& side, const std::optional<Loadout>& loadout) {
    if (loadout) {
        // A loadout never loses slots, and the screens rely on that.
        const auto fill = [](auto& slots, auto contents) {
            // Pads with empty entries: one ball given to a side with three slots becomes that ball
            // and two empty ones. The contents are a copy, so the setup keeps its own.
            contents.resize(std::max(slots.size(), contents.size()));
            slots = contents;
        };
        fill(LoadoutOf(side)->balls, loadout->balls);
        fill(LoadoutOf(side)->powerups, loadout->powerups);
    }
}

}  // namespace

Duel& Table::GetDuel() {
    return *GameModeManager::Instance()->GetGameMode<Duel>();
}

Board& Table::GetBoard() {
    return *GetDuel().board;
}

Table::Counts Table::ReadCounts() {
    Counts counts{};
    auto count = counts.begin();
    for (const Player* side : HumanAndOpponent()) {
        // The transform returns where it stopped writing, so the second side's numbers follow
        // straight on the first's.
        count = std::ranges::transform(side->slots, count, &Slot::GetNumberOfBalls).out;
    }
    return counts;
}

bool Table::IsOver() {
    return !GameModeManager::Instance()->IsInGame();
}

bool Table::MayHumanMove() {
    // The first pit stands for the whole row, both in being active and in being reachable by a
    // tap.
    const TurnBoardManager& turns = *GetBoard().turnManager;
    // A popup over the board, or one still fading out, takes the tap that a player would give again.
    return GetDuel().inGame && Human().HasCurrentTurn() && Human().slots.front()->active && !turns.IsHalted() &&
           !turns.nextFramePlayer && IsReachable(Human().slots.front()->GetNode());
}

void Table::StartDuel(const Setup& setup) {
    for (const auto& popup : Engine::FindAllInScene<PopupDisplay>()) {
        popup->Close();
    }
    driver.RunUntil(
        [] {
            // Asked again before each frame until the game is over, and once even when none is
            // running.
            GetDuel().QuitGame();
            return IsOver();
        },
        "the end of the running game");
    driver.RunSeconds(kSettleTime);

    // A lesson would change the board that was asked for.
    TutorialSet& tutorials = *GetBoard().GetNode().FindBelow<TutorialSet>(Engine::Include::Inactive);
    // Off until the human may move, and so through the launch and the changes to the board.
    tutorials.SetEnabled(false);
    const GameTag loadoutTags = setup.mine || setup.theirs ? GameTag::ConsumePowerup | GameTag::Buffs : GameTag::None;
    GetDuel().SetOpponent<AIController>(SparringPartner(setup.skill));
    GameModeManager::Instance()->LaunchGameMode<Duel>(GameTag::Challenge | setup.tags | loadoutTags);
    driver.RunUntil([] { return GetDuel().inGame; }, "the start of the duel");
    // The duel has to be in play before its sides are changed, and the changes come before the
    // wait for the human's turn.
    Equip(Human(), setup.mine);
    Equip(*Human().GetNextPlayer(), setup.theirs);
    if (setup.counts) {
        Preset(*setup.counts);
    }
    RunUntilHumanMayMove();
    tutorials.SetEnabled(true);
}

void Table::RunUntilHumanMayMove() {
    // The end of the game also ends this wait, so a caller that goes on to move has to ask IsOver
    // first, as Autoplay does.
    driver.RunUntil([] { return IsOver() || MayHumanMove(); }, "the human's turn", kLongestWait);
}

void Table::TapPit(int pit) {
    // Pits count from 0. This only taps, without the waits for the turn that PlayPit adds around
    // it.
    driver.Tap(MiddleOf(Human().slots.at(pit)->GetNode()));
}

void Table::PlayPit(int pit) {
    Act([&] { TapPit(pit); });
}

void Table::UsePowerup(int entry, const Slot& pit) {
    Act([&] {
        driver.Tap(MiddleOf(Engine::FindInScene<PowerupDisplayManager>()->Entries().at(entry)->GetNode()));
        driver.Tap(MiddleOf(pit.GetNode()));
    });
}

void Table::Act(const std::function<void()>& act) {
    RunUntilHumanMayMove();
    const TurnBoardManager& turns = *GetBoard().turnManager;
    // Read after the wait and just before the action; read any earlier, the end of the opponent's
    // turn could pass for the result of this one.
    const int turn = turns.GetNumberOfTurns();
    act();
    driver.RunUntil(
        [&] { return IsOver() || (turns.GetNumberOfTurns() != turn && turns.activePlayer && !turns.IsHalted()); },
        "the next turn");
}

std::vector<Table::Step> Table::PlanTurn(int skill) {
    // A mind of its own, since the controller's would go on to rate the turn.
    Mind mind;
    mind.player = Human();
    mind.usePowerups = true;
    mind.LearnRules(*GetBoard().ruleManager);
    mind.GenerateMindBoard(*Human().controller);
    mind.StartComputingBestMindboards();
    // Thinks to the end without running a frame, so no game time passes however long it takes.
    while (mind.IsComputing()) {
        mind.UpdateMind();
    }
    mind.StopComputingBestMindboards();
    std::vector<Step> plan;
    for (const auto& [action, pit] : SkillLevel::GetSkillLevelAt(skill).GetMoves(mind.GetBestMindboards())) {
        // The mind names a pit by player and slot index; the step holds the real slot on the board
        // instead.
        plan.push_back({mind.PowerupOf(action), GetBoard().players.at(pit.playerIndex)->slots.at(pit.slotIndex)});
    }
    return plan;
}

bool Table::TryStep(const Step& step) {
    const auto& [powerup, pit] = step;
    // Asked again for each step, since the one before may have ended the turn or the game.
    if (!MayHumanMove()) {
        return false;
    }
    if (!powerup && pit->GetNumberOfBalls() > 0) {
        PlayPit(pit->GetIndex());
        return true;
    }
    if (powerup && powerup->IsAffordable(Human()) && powerup.As<SlotPowerup>()->IsValidSlot(*pit, Human())) {
        const PowerupStack::Powerups& stack = Human().powerupStack->powerups;
        // The place in the stack serves as the entry in the bar, so the two must be in the same
        // order: the third powerup is entry 2.
        UsePowerup(static_cast<int>(std::ranges::find(stack, powerup) - stack.begin()), *pit);
        return true;
    }
    return false;
}

void Table::Autoplay(int skill) {
    for (RunUntilHumanMayMove(); !IsOver(); RunUntilHumanMayMove()) {
        const std::vector<Step> plan = PlanTurn(skill);
        if (plan.empty()) {
            // An empty plan would change nothing, and the loop would plan the same turn forever.
            throw std::runtime_error("the human has the turn and no move");
        }
        // A tie, an immunity or the end of a round can cut a plan short.
        for (auto step = plan.begin(); step != plan.end() && TryStep(*step); ++step) {
        }
    }
}

}  // namespace Drive
