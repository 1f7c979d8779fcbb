/*
 * Keeps the campaign records, one per unlocked level, and adds the next one on demand. Records are
 * handed out as shared pointers, so what a caller changes in one changes the set itself.
 */
#include "profile/player/ChallengerProgress.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "match/board/Profile.h"

void ChallengerProgress::Describe(Engine::TypeBuilder<ChallengerProgress>& type) {
    type.Field("name", &ChallengerProgress::name)
        .Field("character", &ChallengerProgress::character)
        .Field("rank", &ChallengerProgress::rank)
        .Field("challengerLevel", &ChallengerProgress::challengerLevel);
}

void ChallengerProgressV2::Describe(Engine::TypeBuilder<ChallengerProgressV2>& type) {
    type.Field("level", &ChallengerProgressV2::level)
        .Field("rank", &ChallengerProgressV2::rank)
        .Field("numberOfTimesPlayed", &ChallengerProgressV2::numberOfTimesPlayed);
}

void ChallengerProgressSetV2::Describe(Engine::TypeBuilder<ChallengerProgressSetV2>& type) {
    type.Field("initialized", &ChallengerProgressSetV2::initialized)
        .Field("challengerRanks", &ChallengerProgressSetV2::challengerRanks)
        .Field("introducedBosses", &ChallengerProgressSetV2::introducedBosses)
        .Field("openedBossChests", &ChallengerProgressSetV2::openedBossChests);
}

std::shared_ptr<ChallengerProgressV2> ChallengerProgressSetV2::GetCurrentChallenger() {
    // An empty list has no highest element to dereference, so level 1 is unlocked first.
    if (challengerRanks.empty()) {
        UnlockChallenger(1);
    }
    return *std::ranges::max_element(challengerRanks, {}, &ChallengerProgressV2::level);
}

void ChallengerProgressSetV2::UnlockChallenger(int level) {
    // A level that is already there keeps its record, with its rank and count of plays.
    if (std::ranges::count(challengerRanks, level, &ChallengerProgressV2::level) == 0) {
        challengerRanks.push_back(std::make_shared<ChallengerProgressV2>(ChallengerProgressV2{.level = level}));
    }
}

std::shared_ptr<ChallengerProgressV2> ChallengerProgressSetV2::GetChallengerProgress(int level) {
    // Takes the records to run from level 1 without a gap, so that their count is the highest
    // level. With three records, asking for 4 adds it, while 5 gives null; with none, asking for 1
    // adds the first.
    if (level == std::ssize(challengerRanks) + 1) {
        UnlockChallenger(level);
    }
    const auto found = std::ranges::find(challengerRanks, level, &ChallengerProgressV2::level);
    return found != challengerRanks.end() ? *found : nullptr;
}
