/*
 * Turns the state of a running game into a single line of text. The constructor copies what it
 * needs from the board, and Parse later joins those copies, so the line shows the game as it stood
 * at construction. InfoSupplier must be set before a descriptor is built, and Indexer before Parse
 * is called, since both are used without a check.
 */
#include "match/diagnostics/BoardDescriptor.h"

#include "engine/base/Format.h"
#include "engine/base/Version.h"
#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "match/board/Profile.h"
#include "match/board/Slot.h"
#include "match/board/TurnBoardManager.h"

using Engine::Format;

namespace {

template <class Range, class Number>
std::string Listed(const Range& items, Number number) {
    // The first item's text is never empty, so an empty text marks the start: 4, 0 and 3 give
    // "[4,0,3]", and no items give "[]".
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : ",") + std::to_string(number(item));
    }
    return "[" + text + "]";
}

}  // namespace

BoardDescriptor::BoardDescriptor(const ::Board& board)
    : BuildVersion(Engine::Version()),
      Recycled(board.gameMode->recycled),
      Turns(board.turnManager->GetNumberOfTurns()),
      Board(board),
      Challenger(board.GetPseudoControlledPlayer()->controller->profile.As<RankedChallenger>()),
      PlayerLastMove(InfoSupplier->GetLastActionIndex()),
      PlayerMidMove(InfoSupplier->GetMidActionIndex()) {}

std::string BoardDescriptor::Parse() const {
    return Format("{} {} {:d} {} {} {} {} {} {}", ReportVersion, BuildVersion, Recycled, Turns, ParseBoard(),
                  ParseChallenger(), ParseAction(PlayerLastMove), PlayerTurn, ParseAction(PlayerMidMove));
}

std::string BoardDescriptor::ParseBoard() const {
    // GetMoveIndex throws for a powerup that the indexer does not list, and then Parse yields no
    // line at all.
    const auto numberOf = [](const auto& powerup) { return Indexer->GetMoveIndex(powerup); };
    std::string text;
    for (const BoardDesign::PlayerSlotDesign& side : Board.playerSlotDesigns) {
        text += Format("{}{} {} {}", text.empty() ? "" : " ", Listed(side.slotDesign.slots, std::identity()),
                       side.slotDesign.store, Listed(side.powerups, numberOf));
    }
    return text;
}

std::string BoardDescriptor::ParseChallenger() const {
    // The reference is null when the controlled player's profile is no RankedChallenger, and the
    // fixed pair keeps this field in its place.
    return Challenger ? Format("[{},{}]", Challenger->ChallengerIndex(), Challenger->ChallengerLevel()) : "[-1,0]";
}

std::string BoardDescriptor::ParseAction(const std::optional<PlayerActionIndex>& action) {
    // No action is a bare 0 without brackets, which tells it apart from an action whose three
    // numbers are all 0.
    if (!action) {
        return "0";
    }
    return Format("[{},{},{}]", action->player->board->IndexOf(action->player),
                  Indexer->GetMoveIndex(action->playerAction), action->slot->GetIndex());
}
