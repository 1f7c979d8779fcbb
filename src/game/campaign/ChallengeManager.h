#pragma once

#include <memory>
#include <vector>

#include "engine/base/Listeners.h"
#include "foundation/core/Manager.h"
#include "foundation/core/Testable.h"
#include "goods/stars/Ranker.h"
#include "match/modes/GameTag.h"

class CharacterProfile;
class MainCharacterProfile;
class NodeCharacterProfileGenerator;
class PlayerProfile;
class TicketManager;
struct ChallengerProgressV2;
struct GameResults;

/// Owns the campaign's line of challengers, knows how far the player has come, starts the duels and records how they
/// end. The line is not in the order of the levels, so a challenger is always looked up by level.
class ChallengeManager : public Manager<ChallengeManager>, public Zekko::Testable {
public:
    struct LevelUpListener {
        virtual ~LevelUpListener() = default;
        virtual void OnLevelUp() = 0;
    };

    struct UnlockedChallengerListener {
        virtual ~UnlockedChallengerListener() = default;
        virtual void OnUnlockedChallenger() = 0;
    };

    struct ChallengeXPChangedListener {
        virtual ~ChallengeXPChangedListener() = default;
        virtual void OnChallengeXPChanged() = 0;
    };

    struct CollectCharacterProfilesListener {
        virtual ~CollectCharacterProfilesListener() = default;
        virtual void OnCollectCharacterProfiles() = 0;
    };

    /// A popup that presents some of the challengers.
    struct ChallengerPopup {
        virtual ~ChallengerPopup() = default;
        virtual bool CanShow(const CharacterProfile& challenger) const = 0;
        virtual void ShowChallenger(CharacterProfile& challenger) = 0;
    };

    static constexpr int kLevelsPerBoss = 10;

    static void Describe(Engine::TypeBuilder<ChallengeManager>& type);
    static PlayerProfile& Player();

    void Initialize() override;
    void AfterInitialized() override { CollectCharacterProfiles(); }

    int CurrentChallengerLevel() const;
    Engine::Ref<CharacterProfile> CurrentChallenger() const { return GetChallengerAtLevel(CurrentChallengerLevel()); }
    Engine::Ref<CharacterProfile> NextChallenger() const { return GetChallengerAtLevel(CurrentChallengerLevel() + 1); }
    /// The last challenger has been reached, though perhaps not beaten.
    bool ChallengersComplete() const { return CurrentChallengerLevel() == std::ssize(characterProfiles); }
    int CurrentBossLevel() const { return CurrentChallengerLevel() / kLevelsPerBoss; }
    bool IsUnlocked(int level) const { return CurrentChallengerLevel() >= level; }

    static int GetChallengerLevel(const CharacterProfile& character);
    static int GetRequiredLevelForChallenger(const CharacterProfile& challenger) {
        return GetChallengerLevel(challenger);
    }
    Engine::Ref<CharacterProfile> GetChallengerAtLevel(int level) const;
    /// In the order of the line; empty after the last.
    Engine::Ref<CharacterProfile> GetChallengerAfter(Engine::Ref<CharacterProfile> challenger) const;
    GameTag GetChallengerTags(Engine::Ref<CharacterProfile> challenger) const;

    /// Null for a level that is locked, which asking leaves locked.
    std::shared_ptr<ChallengerProgressV2> ProgressAt(int level) const;
    Rank GetChallengerBestRank(int level) const;
    bool IsBossChestUnlocked(int bossLevel) const;
    void OpenBossChest(int bossLevel);

    /// Opens the first popup that takes the challenger. Does nothing for none.
    void ShowChallenger(int level) const { ShowChallenger(GetChallengerAtLevel(level)); }
    void ShowChallenger(Engine::Ref<CharacterProfile> challenger) const;

    // All of these do nothing during a game. The first two need a ticket, and start nothing without one.
    void ChallengeCharacter(CharacterProfile& challenger);
    void RequestTicketApproval(CharacterProfile& challenger);
    void CasualChallengeCharacter(CharacterProfile& challenger) { BeginChallenge(challenger); }
    void BeginChallenge(CharacterProfile& challenger);

    void ChallengerVictorious(const CharacterProfile& challenger, const GameResults& results);
    void ChallengerDefeated(const CharacterProfile& challenger, const GameResults& results);
    /// Keeps the better rank, and unlocks the next level if there is one.
    void UpdateChallengerProgress(const CharacterProfile& challenger, const GameResults& results);

    // Only the last of these events is ever raised.
    Engine::Listeners<LevelUpListener> LevelUpListeners;
    Engine::Listeners<UnlockedChallengerListener> UnlockedChallengerListeners;
    Engine::Listeners<ChallengeXPChangedListener> ChallengeXPChangedListeners;
    Engine::Listeners<CollectCharacterProfilesListener> CollectCharacterProfilesListeners;

    /// The first levels at which the player meets powerups, and special stones.
    int powerupIntroductionLevel = 0;
    int stoneIntroductionLevel = 0;
    std::vector<Engine::Ref<CharacterProfile>> characterProfiles;
    Engine::Ref<TicketManager> ticketManager;
    /// The level whose popup opens by itself when the map unlocks it; 0 for none.
    int expandOnUnlock = 0;

private:
    void WhenStarted() override { ClaimUpdatedWarePrizes(); }

    void CollectCharacterProfiles();
    /// Hands over the wares that were added to challengers after the player had beaten them.
    void ClaimUpdatedWarePrizes() const;
    void OnHasTickets(CharacterProfile& challenger);
    void UpdateChallengerRank(const CharacterProfile& challenger, Rank rank);
    void IncrementChallengerLevel(const CharacterProfile& challenger);

    GameTag mainCharacterTags = GameTag::Challenge;
    GameTag nodeCharacterTags = GameTag::Challenge;
    std::vector<Engine::Ref<NodeCharacterProfileGenerator>> nodeCharacterProfileGenerators;
    std::vector<Engine::Ref<MainCharacterProfile>> mainCharacterProfiles;
};
