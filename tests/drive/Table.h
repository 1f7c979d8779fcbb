#pragma once

#include <array>

#include "drive/Driver.h"
#include "match/board/Loadout.h"
#include "match/modes/GameTag.h"
#include "rules/MindBoard.h"

class Board;
class Duel;
class Slot;

namespace Drive {

/// Plays the human's side of the duel through the real pointer.
class Table {
public:
    /// The human's six pits in sowing order and store, then the opponent's likewise.
    using Counts = std::array<int, std::size_t{2} * MindPlayer::kSlots>;

    static constexpr int kDefaultSkill = 300;

    struct Setup {
        std::optional<Counts> counts;
        int skill = kDefaultSkill;
        GameTag tags = GameTag::Challenge;
        /// These replace the sides' loadouts, and either adds the tags that make loadouts count.
        std::optional<Loadout> mine;
        std::optional<Loadout> theirs;
    };

    explicit Table(Driver& driver) : driver(driver) {}

    static Duel& GetDuel();
    static Board& GetBoard();
    static Counts ReadCounts();
    static bool IsOver();
    static bool MayHumanMove();

    /// From any state; runs until the human may move.
    void StartDuel(const Setup& setup);
    void TapPit(int pit);
    /// Runs until the next turn starts or the game ends.
    void PlayPit(int pit);
    /// Taps this entry of the bar and then the pit, and runs until the next turn starts or the game ends.
    void UsePowerup(int entry, const Slot& pit);
    /// Chooses each move and powerup as the computer would, until the game ends.
    void Autoplay(int skill);

private:
    /// Without a powerup, a move.
    struct Step {
        Engine::Ref<Powerup> powerup;
        Engine::Ref<Slot> pit;
    };

    static std::vector<Step> PlanTurn(int skill);

    /// False when the board no longer allows it.
    bool TryStep(const Step& step);
    /// Has `act` begin an action, and runs until the next turn starts or the game ends.
    void Act(const std::function<void()>& act);
    void RunUntilHumanMayMove();

    Driver& driver;
};

}  // namespace Drive
