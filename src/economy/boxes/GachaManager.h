#pragma once

#include "economy/boxes/GachaBox.h"
#include "engine/base/Signal.h"
#include "goods/stars/Ranker.h"
#include "match/board/GameModeManager.h"

/// Counts the stars won toward the star box, keeps that box's level, and opens boxes of every kind.
///
/// Drawn prizes are saved as due until their cards claim them. Any that are still due at the next start are granted
/// then, so closing the game during an opening loses nothing.
class GachaManager : public Manager<GachaManager>,
                     public GameModeManager::GameModeListener,
                     public Prize::ClaimListener {
public:
    /// Replaces the box of a level while its condition holds.
    struct OverrideGachaBox {
        static void Describe(Engine::TypeBuilder<OverrideGachaBox>& type);

        int chestLevel = 0;
        GachaBox::Condition condition;
        Engine::Ref<GachaBox> gachaBox;
    };

    static void Describe(Engine::TypeBuilder<GachaManager>& type);

    /// Registers the manager, and the level of its star box for the prizes that scale with it.
    void Initialize() override;
    int GetStars() const;
    void AddStars(int stars);
    int UnlockStars() const { return GetActiveBox().unlockStars; }
    bool IsStarBoxFull() const { return GetStars() >= UnlockStars(); }

    /// From 1. It never goes down.
    int StarBoxLevel() const;
    bool CanUpgradeStarBoxTo(int chestLevel) const { return StarBoxLevel() + 1 >= chestLevel; }
    bool IsStarBoxUpgradedTo(int chestLevel) const { return StarBoxLevel() >= chestLevel; }
    void UpgradeGachaBoxLevelTo(int chestLevel);
    Engine::Ref<GachaBox> GetGachaBoxAtLevel(int chestLevel) const;
    GachaBox& GetActiveBox() const { return *GetGachaBoxAtLevel(StarBoxLevel()); }
    int GetBoxesOpened(const GachaBox& gachaBox) const;

    /// Without an opener the box appears in place.
    void OpenBox(GachaBox& gachaBox, Engine::Ref<GachaBoxOpener> opener);
    /// Uses up all the stars, even those beyond what the box needs.
    void OpenStarBox(Engine::Ref<GachaBoxOpener> opener);
    /// Raises the star box's level and opens `upgradeBox` or, without one, the new star box. It costs no stars.
    void UpgradeBox(int newChestLevel, Engine::Ref<GachaBox> upgradeBox);
    void UpgradeEnergyTransferred() const { OnUpgradeEnergyTransfer.Trigger(); }
    void CompleteOpenBox() const { OnOpenGachaBoxComplete.Trigger(); }

    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnClaim(Prize& prize) override;

    Engine::Signal<const GachaBox&, const std::vector<RarePrize>&> OnOpenGachaBox;
    /// Gives the old box, the box that is opened, and its prizes.
    Engine::Signal<const GachaBox&, const GachaBox&, const std::vector<RarePrize>&> OnUpgradeGachaBox;
    /// The last card is in its place.
    Engine::Signal<> OnOpenGachaBoxComplete;
    /// An upgrade chest has sent its energy to the star bar.
    Engine::Signal<> OnUpgradeEnergyTransfer;

    /// The box that a rewarded ad opens.
    Engine::Ref<GachaBox> adBox;
    /// Of the box being opened, and of every upgrade.
    Engine::Ref<GachaBoxOpener> gachaBoxOpener;
    Engine::Ref<GachaBoxOpener> upgradeOpener;

private:
    void WhenStarted() override;

    std::vector<RarePrize> DrawDuePrizes(const GachaBox& gachaBox);

    /// Level 1 first.
    std::vector<Engine::Ref<GachaBox>> gachaBoxLevels;
    std::vector<OverrideGachaBox> overrideGachaBoxes;

    Rank starsAtGameStart = Rank::None;
};
