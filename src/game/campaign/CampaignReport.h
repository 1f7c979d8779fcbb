#pragma once

#include "economy/EconomyReport.h"

class CharacterProfile;
class Duel;
struct GameResults;

/// Hears how the campaign is played. Nothing is reported unless one is provided.
struct CampaignReport {
    virtual ~CampaignReport() = default;

    /// A ticket was staked on this challenger.
    virtual void RegisterSpending(const CharacterProfile& challenger) = 0;
    virtual void RegisterEarning(Mercantile::CurrencyAmount amount, const CurrencySourceAble& source) = 0;
    virtual void RegisterStartChallenge(const CharacterProfile& challenger) = 0;
    virtual void RegisterEndChallenge(const GameResults& results) = 0;
    virtual void RegisterLevelLoadingStarted(const CharacterProfile& challenger) = 0;
    virtual void RegisterLevelStarted(const Duel& duel) = 0;
    virtual void RegisterLevelCompleted(const GameResults& results) = 0;
    virtual void SetPlayerLevel(int level) = 0;
};

/// Hears of the achievements that the campaign grants, if one is provided.
struct CampaignAchievements {
    enum class Achievement { Apprentice, BowToMe, CafeConqueror };

    virtual ~CampaignAchievements() = default;
    virtual void Grant(Achievement achievement) = 0;
};
