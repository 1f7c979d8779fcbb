#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "goods/stars/Ranker.h"

class Profile;

/// Progress in an earlier form of the campaign, which old saves still hold.
struct ChallengerProgress {
    static void Describe(Engine::TypeBuilder<ChallengerProgress>& type);

    std::string name = "Character Progress";
    Engine::Ref<Profile> character;
    Rank rank = Rank::None;
    int challengerLevel = 0;
};

/// How the player has fared against the challenger of one level.
struct ChallengerProgressV2 {
    static void Describe(Engine::TypeBuilder<ChallengerProgressV2>& type);

    /// From 1.
    int level = 0;
    /// The best so far.
    Rank rank = Rank::None;
    int numberOfTimesPlayed = 0;
};

/// The player's progress through the campaign: a record for each level that is unlocked.
struct ChallengerProgressSetV2 {
    static void Describe(Engine::TypeBuilder<ChallengerProgressSetV2>& type);

    /// The highest level unlocked; level 1 always is.
    std::shared_ptr<ChallengerProgressV2> GetCurrentChallenger();
    void UnlockChallenger(int level);
    /// Asking for the first level that is locked unlocks it. Null for those beyond.
    std::shared_ptr<ChallengerProgressV2> GetChallengerProgress(int level);

    void SetIntroduced(int bossLevel) { introducedBosses = std::max(introducedBosses, bossLevel); }
    bool IsIntroduced(int bossLevel) const { return introducedBosses >= bossLevel; }
    void OpenBossChest(int bossLevel) { openedBossChests = std::max(openedBossChests, bossLevel); }
    bool IsBossChestUnlocked(int bossLevel) const { return openedBossChests >= bossLevel; }

    bool initialized = false;
    std::vector<std::shared_ptr<ChallengerProgressV2>> challengerRanks;
    int introducedBosses = 0;
    int openedBossChests = 0;
};
