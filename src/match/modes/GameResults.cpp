/*
 * Answers questions about a finished game by searching the winner's entry and the losers' list,
 * comparing profiles by reference.
 */
#include "match/modes/GameResults.h"

#include <algorithm>

#include "match/board/Profile.h"

using Engine::Ref;

bool GameResults::IsLoser(Ref<Profile> profile) const {
    return std::ranges::find(losers, profile, &PlayerGameResult::profile) != losers.end();
}

PlayerGameResult GameResults::GetPlayerGameResult(Ref<Profile> profile) const {
    // The winner is looked at first, so a profile that stood in both places would get the winner's
    // entry.
    if (IsWinner(profile)) {
        return winner;
    }
    const auto loser = std::ranges::find(losers, profile, &PlayerGameResult::profile);
    return loser != losers.end() ? *loser : PlayerGameResult{};
}

Ref<Profile> GameResults::GetOpponentProfile() const {
    const auto isOpponent = [](const PlayerGameResult& entry) {
        // An entry without a profile counts as an opponent, so the result can be null even when
        // somebody was faced.
        return !entry.profile || !entry.profile->IsLocalPlayer();
    };
    if (isOpponent(winner)) {
        return winner.profile;
    }
    const auto loser = std::ranges::find_if(losers, isOpponent);
    return loser != losers.end() ? loser->profile : nullptr;
}

int GameResults::GetMinScoreDifference() const {
    // Starting at 0 makes the lead the winner's whole score when there are no losers. A winner
    // with 40 against losers with 25 and 31 leads by 9, and a loser with more than the winner
    // makes it negative.
    int best = 0;
    for (const PlayerGameResult& loser : losers) {
        best = std::max(best, loser.score);
    }
    return winner.score - best;
}
