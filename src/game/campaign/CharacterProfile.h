#pragma once

#include "economy/prizes/Challenger.h"
#include "game/match/hud/RoundDisplays.h"
#include "match/ai/SkillLevel.h"
#include "match/board/Loadout.h"
#include "match/board/Profile.h"
#include "match/diagnostics/BoardDescriptor.h"

/// A computer challenger of the campaign. At the end of a duel it counts the attempt in the player's record, and tells
/// the campaign how it went.
class CharacterProfile : public Profile,
                         public Loadout::LoadoutProvider,
                         public SkillProvider,
                         public Challenger,
                         public NamedChallenger,
                         public BoardDescriptor::RankedChallenger {
public:
    static void Describe(Engine::TypeBuilder<CharacterProfile>& type);

    /// Eased by the ratio for the attempt that the player is at, and in full once the ratios have run out.
    int GetSkillLevel() const override;
    const Prize::List& GetPrizes() const override { return prizes; }
    Loadout& GetLoadout() override { return loadout; }
    std::string ChallengerName() const override;
    int ChallengerIndex() const override;
    int ChallengerLevel() const override { return level; }

    std::vector<Engine::Ref<Ball>> GetBallsToPlay() override { return loadout.NonNullBalls(); }
    std::vector<Engine::Ref<Powerup>> GetPowerups() const override { return loadout.NonNullPowerups(); }
    void OnVictory(const GameResults& gameResults) override;
    void OnDefeat(const GameResults& gameResults) override;

    /// Its place in the campaign, from 1.
    int level = 0;
    int skillLevel = 0;
    std::vector<float> skillLevelRatioPerAttempt;
    Prize::List prizes;
    Loadout loadout;

private:
    void CountAttempt() const;
};
