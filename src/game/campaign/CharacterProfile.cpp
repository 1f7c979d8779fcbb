/*
 * Scales a challenger's skill to the player's attempts and carries the end of a duel over to the
 * campaign. Victory and defeat are seen from the challenger's side, so OnDefeat is where a win of
 * the player arrives. Both count the attempt before they call ChallengeManager.
 */
#include "game/campaign/CharacterProfile.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "foundation/localization/Translator.h"
#include "game/campaign/ChallengeManager.h"
#include "profile/player/PlayerProfile.h"

void CharacterProfile::Describe(Engine::TypeBuilder<CharacterProfile>& type) {
    type.Field("level", &CharacterProfile::level)
        .Field("skillLevel", &CharacterProfile::skillLevel)
        .Field("skillLevelRatioPerAttempt", &CharacterProfile::skillLevelRatioPerAttempt)
        .Field("prizes", &CharacterProfile::prizes)
        .Field("loadout", &CharacterProfile::loadout);
}

// The count rises only when a duel ends, so during a first game it is still 0. With skill 50 and
// ratios 0.5 and 0.75, the attempts get 25, then 37 as the fraction is dropped, then 50. A level
// without progress is treated as a first attempt.
int CharacterProfile::GetSkillLevel() const {
    const auto progress = ChallengeManager::Instance()->ProgressAt(level);
    const int attempts = progress ? progress->numberOfTimesPlayed : 0;
    if (!Core::CanHaveIndex(skillLevelRatioPerAttempt, attempts)) {
        return skillLevel;
    }
    return static_cast<int>(skillLevelRatioPerAttempt[attempts] * static_cast<float>(skillLevel));
}

std::string CharacterProfile::ChallengerName() const {
    return Redadaz::Translator::Translate("Opponent");
}

// Gives the position in the line, which differs from the level because main characters are placed
// first.
int CharacterProfile::ChallengerIndex() const {
    return Core::IndexOf(ChallengeManager::Instance()->characterProfiles, const_cast<CharacterProfile*>(this));
}

void CharacterProfile::OnVictory(const GameResults& gameResults) {
    CountAttempt();
    if (gameResults.IsLoser(ChallengeManager::Player())) {
        ChallengeManager::Instance()->ChallengerVictorious(*this, gameResults);
    }
}

void CharacterProfile::OnDefeat(const GameResults& gameResults) {
    CountAttempt();
    if (gameResults.IsWinner(ChallengeManager::Player())) {
        ChallengeManager::Instance()->ChallengerDefeated(*this, gameResults);
    }
}

void CharacterProfile::CountAttempt() const {
    if (const auto progress = ChallengeManager::Instance()->ProgressAt(level)) {
        ++progress->numberOfTimesPlayed;
    }
}
