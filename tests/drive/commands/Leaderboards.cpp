// The leaderboard page as a player reads it.

#include <ostream>
#include <stdexcept>

#include "drive/Targets.h"
#include "drive/Words.h"
#include "engine/base/Format.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "online/leaderboard/LeaderboardDisplays.h"

namespace Drive {
namespace {

using namespace Engine;

// Recognises the own row by its highlight colour, not by the player's identity. The first shown
// row with that colour decides the outcome: it either fails on its height or is printed and ends
// the search.
void ExpectOwnRow(const Invocation& call) {
    const std::string& board = call.arguments[0].text;
    if (board != "world" && board != "country")
        throw std::invalid_argument("the board is world or country");
    const auto type =
        board == "world" ? PlayerEntryRecycler::LeaderboardType::Global : PlayerEntryRecycler::LeaderboardType::Country;
    for (const Ref<PlayerEntryRecycler>& list : FindAllInScene<PlayerEntryRecycler>()) {
        // Several lists may be in the scene; those of the other board are passed over.
        if (list->leaderboard != type)
            continue;
        for (const Ref<EntryDisplay>& row : list->GetNode().FindAllBelow<EntryDisplay>()) {
            if (!IsShown(row->GetNode()) || row->background->color != row->selfColor)
                continue;
            const float height = row->GetNode().GetRect()->Size().y;
            // The comparison is exact, so a row caught between two heights fails as well.
            if (height != PlayerEntryRecycler::kSelfHeight)
                throw std::runtime_error(Format("the own row is {} high", height));
            // A list without a leaderboard still passes, with 0 printed as the total.
            const LeaderboardManager::Board* shown = list->GetLeaderboard();
            call.output << Format("{} at {} of {}\n", row->nameText->GetText(), row->indexText->GetText(),
                                  shown != nullptr ? shown->TotalEntries() : 0);
            return;
        }
    }
    // Reached too when the scene has no list for this board, or when its own row exists but is not
    // shown, for instance because it is scrolled out of view.
    throw std::runtime_error("the " + board + " board shows no own row");
}

const CommandSet kLeaderboardsCommands{
    {"own-row BOARD",
     "Fail unless the world or country board shows the player's own row, gold and tall, and print its place",
     ExpectOwnRow},
};

}  // namespace
}  // namespace Drive
