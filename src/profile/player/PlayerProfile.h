#pragma once

#include <map>

#include "economy/prizes/UniquePrizeClaimer.h"
#include "economy/tickets/ReservedTicketsTracker.h"
#include "goods/player/PlayerRecords.h"
#include "goods/player/RankedGame.h"
#include "goods/wallet/MultiWareInventory.h"
#include "goods/wallet/Wallet.h"
#include "match/board/Loadout.h"
#include "match/board/Profile.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Look.h"
#include "profile/persistence/Validatable.h"
#include "profile/player/ChallengerProgress.h"
#include "profile/time/TimeManager.h"

/// The one record of the local player, reached as `CharacterManager::Player()`. It is saved whenever it changes, and
/// stores the state of many managers behind their small interfaces, so that they keep no files of their own.
///
/// The fields' names and order are the save format. Some are no longer used, and stay for the sake of old saves.
class PlayerProfile : public Profile,
                      public Mercantile::Wallet::Source,
                      public TimeManager::TimeKeeper,
                      public SMSCodeProvider,
                      public LocationStorageProvider,
                      public UniquePrizeClaimer,
                      public GachaProgressStorage,
                      public Loadout::LoadoutProvider,
                      public Loadout::PowerupSource,
                      public Cassette::Validatable,
                      public ReservedTicketsTracker {
public:
    using ChallengerProgress = ::ChallengerProgress;
    using ChallengerProgressV2 = ::ChallengerProgressV2;
    using ChallengerProgressSetV2 = ::ChallengerProgressSetV2;
    using GameStats = ::GameStats;
    using GameReview = ::GameReview;

    static void Describe(Engine::TypeBuilder<PlayerProfile>& type);
    /// The avatar set-up's onboarding, which comes apart from the chain; saves from before counted it in the chain.
    static constexpr int kAvatarSetupOnboard = 7;

    /// The wares that every player has from the start.
    static const Mercantile::WareInventory& DefaultInventory();

    /// Made up when it is first asked for.
    const std::string& PlayerId();
    int ChallengeLevel() const { return challengeIndex + 1; }

    Look& CurrentLook() override;
    /// The equipped stones, or else the default ones.
    std::vector<Engine::Ref<Ball>> GetBalls() const override;
    std::vector<Engine::Ref<Ball>> GetBallsToPlay() override { return loadout.NonNullBalls(); }
    std::vector<Engine::Ref<Powerup>> GetPowerups() const override { return unlockedPowerups; }
    AvatarView GetAvatarView() const override { return avatarView; }
    bool IsLocalPlayer() const override { return true; }

    /// A copy of the current look with default parts in its empty spaces; and the same with the stones too.
    Look GetMergedLook();
    Look GetFullMergedLook();

    int GetPowerupAmount(Engine::Ref<Powerup> powerup) const;
    void UnlockPowerup(Powerup& powerup);
    /// Both mark what the player has never had as undiscovered.
    void AddWare(Mercantile::Ware& ware);
    void AddMultiWare(const Mercantile::MultiWare& multiWare);
    /// Hears of each ware that the player did not own, just before it is added. Stacks are not announced.
    void AddDiscoveryListener(const Engine::Tracked& owner, std::function<void()> listener);

    bool IsWareEquipped(Mercantile::Ware& ware);
    /// Ignores a ware that is not owned.
    void EquipWare(Mercantile::Ware& ware);
    /// Throws for a ware that is not owned.
    void UnequipWare(Mercantile::Ware& ware);

    std::vector<Mercantile::CurrencyAmount> GetCurrencies() const override { return currencies; }
    void OnCurrencyChanged(Mercantile::Currency& currency) override;
    std::int64_t& LastUpdatedTime() override { return lastUpdatedTime; }
    std::int64_t& FirstOpenedTime() override { return firstOpenedTime; }
    std::vector<std::shared_ptr<TimeManager::Counter>>& Counters() override { return counters; }
    std::vector<PriceCode>& Codes() override { return smsCodes; }
    LocationInformation& Location() override { return locationInformation; }
    void Claim(const std::string& uniquePrizeId) override { claimedPrizes.push_back(uniquePrizeId); }
    bool IsClaimed(const std::string& uniquePrizeId) const override;
    int& Stars() override { return gachaStars; }
    int& ChestLevel() override { return gachaBoxLevel; }
    std::vector<std::shared_ptr<Prize>>& DuePrizes() override { return unclaimedGachaPrizes; }
    std::vector<GachaBoxStat>& GachaBoxStats() override { return gachaBoxStats; }
    Loadout& GetLoadout() override;
    Mercantile::MultiWareInventory& MultiWareInventory() override { return multiWareInventory; }
    bool IsTicketReserved(const std::string& ticket) const override;
    void ReserveTicket(const std::string& ticket) override;
    void ClearTicket(const std::string& ticket) override;

    /// Drops what no longer exists, and brings an older save up to date.
    void OnPersistentLoadValidate() override;

    std::vector<Engine::Ref<Powerup>> unlockedPowerups;
    float purseAmount = 0;
    /// A mirror of the wallet.
    std::vector<Mercantile::CurrencyAmount> currencies;
    std::vector<PriceCode> smsCodes;
    /// Both on the scale of `TimeManager::GetTime`.
    std::int64_t firstOpenedTime = 0;
    std::int64_t lastUpdatedTime = 0;
    std::vector<std::shared_ptr<TimeManager::Counter>> counters;
    int challengeIndex = 0;
    float challengeXP = 0;
    float totalChallengeXP = 0;
    std::vector<ChallengerProgress> challengerProgresses;
    ChallengerProgressSetV2 challengerProgressV2;
    int gachaBoxLevel = 0;
    int gachaStars = 0;
    std::vector<std::shared_ptr<Prize>> unclaimedGachaPrizes;
    std::vector<GachaBoxStat> gachaBoxStats;
    /// What is equipped and is not worn: the stones.
    Mercantile::WareInventory equippedInventory;
    Mercantile::WareInventory inventory;
    /// Owned, and not yet seen.
    Mercantile::WareInventory undiscoveredInventory;
    Mercantile::MultiWareInventory multiWareInventory;
    Mercantile::WareInventory undiscoveredMultiWareInventory;
    Loadout loadout;
    AvatarView avatarView;
    int lookIndex = 0;
    std::vector<std::shared_ptr<Look>> looks;
    GameStats challengeStats;
    GameStats multiplayerStats;
    int itemsBought = 0;
    int photoCounter = 0;
    int photoNameCounter = 0;
    /// One more than the last stage of the rules' tutorial that was finished.
    int learnedGameRules = 0;
    /// The id of the last onboarding of the chain that was finished.
    int completedOnboards = 0;
    /// The onboardings apart from the chain that were finished.
    std::vector<int> completedApartOnboards;
    int onboardVersion = 0;
    std::vector<Engine::Ref<Powerup>> tutoredPowerups;
    bool shardsUnlocked = false;
    std::vector<std::string> reservedTickets;
    std::vector<std::string> claimedPrizes;
    bool multiplayerIntroduced = false;
    bool changedPlayerUsername = false;
    std::string lastSessionPlayerId;
    bool migratedFromLegacyDatabase = false;
    std::string lastSessionBackendPlayerId;
    LocationInformation locationInformation;
    std::string iosDeviceNotificationToken;
    int PlayerReviewRequested = 0;
    GameReview gameReview;
    /// The store's ids of the latest purchases that were granted, so that none is granted twice.
    std::vector<std::string> grantedPurchases;
    /// The latest online games that moved the duel rank, so that none moves it twice.
    std::vector<RankedGame> rankedGames;
    /// An ad for the lucky wheel was watched and its spin not yet taken: the wheel opens again without another ad.
    bool wheelSpinOwed = false;

private:
    /// Saves hold an empty record at its place.
    struct Marker {
        static void Describe(Engine::TypeBuilder<Marker>& /*type*/) {}
    };

    void WhenLoaded() override { authoredAvatarView = avatarView; }
    void DropMissingEntries();
    void Upgrade();

    std::string playerId;
    Marker marker;

    /// Stands in when a save names a rig that does not exist.
    AvatarView authoredAvatarView;
    Engine::Signal<> discovered;
    std::map<std::shared_ptr<Look>, EditableLook> editableLooks;
};
