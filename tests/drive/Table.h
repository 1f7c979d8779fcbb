#pragma once

#include <array>

#include "drive/Driver.h"
#include "game/ai/MindBoard.h"
#include "game/engine/modes/GameTag.h"

class Duel;

namespace Drive {

/// Plays the human's side of the duel through the real pointer.
class Table {
public:
    /// The human's six pits in sowing order and store, then the opponent's likewise.
    using Counts = std::array<int, 2 * MindPlayer::kSlots>;

    static constexpr int kDefaultSkill = 300;

    struct Setup {
        std::optional<Counts> counts;
        int skill = kDefaultSkill;
        GameTag tags = GameTag::Challenge;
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
    /// Chooses each move as the computer would, until the game ends.
    void Autoplay(int skill);

private:
    static std::vector<MindActionIndex> PlanTurn(int skill);

    void RunUntilHumanMayMove();

    Driver& driver;
};

}  // namespace Drive
