#pragma once

#include <map>

#include "foundation/core/Automation.h"
#include "game/campaign/CharacterProfile.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Look.h"

class NodeCharacterProfile;

/// Describes a run of ordinary challengers, one entry to a level, and makes their profiles. Two curves give the
/// entries their skill and their first prize when the asset is loaded.
class NodeCharacterProfileGenerator : public Engine::Asset {
public:
    struct ChallengerLevel {
        static void Describe(Engine::TypeBuilder<ChallengerLevel>& type);

        /// Whether the curves apply to it.
        bool automated = true;
        int skillLevel = 0;
        std::vector<float> skillLevelRatioPerAttempt;
        Look look;
        Loadout loadout;
        Prize::List prizes;
    };

    struct ChallengerLevelSet {
        static void Describe(Engine::TypeBuilder<ChallengerLevelSet>& type);

        /// The curves are read at each entry's index, and a prize is rounded down to a multiple of 5.
        void SetAutomatedValues(const Core::ValueScaler& skillScaler, const Core::ValueScaler& rewardScaler,
                                Engine::Ref<Mercantile::Currency> currency);

        std::vector<ChallengerLevel> challengerLevels;
    };

    static void Describe(Engine::TypeBuilder<NodeCharacterProfileGenerator>& type);

    void WhenLoaded() override;

    std::vector<Engine::Ref<NodeCharacterProfile>> GetNodeCharacterProfiles();
    /// Always the same profile for a level; empty for a level without an entry.
    Engine::Ref<NodeCharacterProfile> GetNodeCharacterProfile(int level);
    const ChallengerLevel* GetChallengerLevel(int level) const;

private:
    Core::Automation automation;
    int startLevel = 1;
    AvatarView avatar;
    Core::CurveValueScaler skillLevelPerLevel;
    Core::CurveValueScaler currencyRewardPerLevel;
    Engine::Ref<Mercantile::Currency> currency;
    ChallengerLevelSet challengerLevels;
    std::map<int, Engine::Ref<NodeCharacterProfile>> nodeCharacterProfiles;
};

/// An ordinary challenger, dressed in a look like the player's.
class NodeCharacterProfile : public CharacterProfile {
public:
    static void Describe(Engine::TypeBuilder<NodeCharacterProfile>& type);

    void BuildFrom(int ownLevel, const NodeCharacterProfileGenerator::ChallengerLevel& entry);

    Look& CurrentLook() override { return look; }
    /// The stones among the look's wares.
    std::vector<Engine::Ref<Ball>> GetBalls() const override;
    AvatarView GetAvatarView() const override { return avatarView; }

    Look look;
    AvatarView avatarView;
};
