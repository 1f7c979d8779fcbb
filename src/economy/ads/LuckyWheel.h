#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "economy/ads/AdManager.h"
#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/prizes/PrizeSet.h"
#include "profile/lum/BlendEnd.h"
#include "profile/time/TimeManager.h"
#include "ui/framework/Animatable.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

/// One of the wheel's slices, with its prize in a holder and a glow in the colour of the prize's rarity.
class LuckyWheelSlice : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LuckyWheelSlice>& type);

    /// Takes the displayer into the holder, and tints the glow for its prize.
    void House(PrizeDisplayer& displayer, const std::shared_ptr<Prize>& housed);
    bool IsFree() const;
    void Clear() {
        prizeDisplayer = nullptr;
        prize = nullptr;
    }
    bool HoldsPrize() const { return prizeDisplayer && prize; }
    const std::shared_ptr<Prize>& GetPrize() const { return prize; }
    Engine::Node& PrizeHolder() const { return *prizeHolder; }
    Tamsel::Animatable& GetAnimatable();
    float Angle() const { return angle; }

    Engine::Ref<Engine::Clip> chosenAnimation;
    Engine::Ref<Engine::Clip> rejectedAnimation;

private:
    void WhenEnabled() override;

    Engine::Ref<PrizeSetProvider> prizeSetProvider;
    Engine::Ref<Engine::Image> rarityGlow;
    Engine::Ref<Engine::Node> prizeHolder;
    Engine::Ref<Tamsel::Animatable> animatable;
    Engine::Ref<PrizeDisplayer> prizeDisplayer;
    std::shared_ptr<Prize> prize;
    float angle = 45;
};

/// The lucky wheel: eight prizes of the player's level drawn by rarity, one spin for each watched ad. A spin picks a
/// slice at random, every slice alike, and eases the wheel round until that slice stops under the pointer; then the
/// prize is granted and flies to the showcase.
class LuckyWheelDisplay : public PopupDisplay, public PrizeDisplayManager::PrizeArrangement {
public:
    struct LuckyWheelListener {
        virtual ~LuckyWheelListener() = default;
        virtual void OnLuckyWheelTap() = 0;
    };

    static void Describe(Engine::TypeBuilder<LuckyWheelDisplay>& type);

    /// Where a slice at this world angle must stop, before the whole turns: a range about the pointer at 0.
    static std::pair<float, float> TargetRange(float worldZ, float sliceAngle);
    /// The next fixed step's turn, in degrees.
    static float TurnStep(float turned, float total, float most);

    void OnTapSpin();
    void AddLuckyWheelListener(Engine::Ref<LuckyWheelListener> listener) { listeners.Add(listener); }
    void RemoveLuckyWheelListener(Engine::Ref<LuckyWheelListener> listener) { listeners.Remove(listener); }
    void TriggerLuckyWheelSpinListeners() { listeners.Trigger(&LuckyWheelListener::OnLuckyWheelTap); }
    float GetRotation() const { return GetTargetRotation() + static_cast<float>(spins) * 360; }
    float GetTargetRotation() const { return totalRotation - static_cast<float>(spins) * 360; }

    void OnPrizeDisplayerCreated(PrizeDisplayer& prizeDisplayer) override;
    void OnQuitGame() override;

    /// Clears the last spin and draws new prizes, as each opening does.
    void Open();
    /// Starts a spin; false when no slice holds a prize or a spin was begun already.
    bool Spin();
    /// What names a prize under the wheel: a stone's or a powerup's name, and nothing for an amount of a currency,
    /// which its picture and figure already tell.
    static std::string PrizeName(const Prize& prize);
    /// Turns one fixed step; false once the wheel has come to rest, or when it is not turning.
    bool Turn();
    bool IsInitiated() const { return initiated; }
    bool IsRotating() const { return rotating; }
    bool IsComplete() const { return complete; }
    Engine::Ref<LuckyWheelSlice> SelectedSlice() const { return selectedWheelSlice; }
    const std::vector<Engine::Ref<LuckyWheelSlice>>& Slices() const { return slices; }
    PrizeSet& Prizes() const { return prizeSetProvider->GetPlayersPrizeSet(); }
    Engine::Node& Wheel() const { return *wheel; }

protected:
    void OnDisplay() override { Open(); }
    void OnClose() override;

private:
    static constexpr float kFlySeconds = 2;
    static constexpr float kLongestRejectDelay = 0.4f;

    void EachFixedStep() override;
    void Finish();
    Engine::Routine ShowPrize(Engine::Ref<LuckyWheelSlice> slice);
    void PutHolderBack();

    Engine::Listeners<LuckyWheelListener> listeners;
    Engine::Ref<PrizeSetProvider> prizeSetProvider;
    Engine::Ref<Engine::Clip> beginSpin;
    Engine::Ref<Engine::Clip> finishSpin;
    Engine::Ref<Tamsel::Animatable> animatable;
    Engine::Ref<Engine::Node> prizeArrangementSet;
    Engine::Ref<Engine::Node> wheel;
    Engine::Ref<Engine::Node> chosenPrizeTarget;
    /// Names the prize won, where its picture and amount do not: a stone or a powerup.
    Engine::Ref<Engine::Label> prizeName;
    Engine::Ref<PrizeDisplayManager> prizeDisplayManager;
    float maxRotation = 27;
    int spins = 5;
    std::vector<ChancePrize::EnumeratedRarity> rarities{
        ChancePrize::EnumeratedRarity::Legendary, ChancePrize::EnumeratedRarity::Rare,
        ChancePrize::EnumeratedRarity::Rare,      ChancePrize::EnumeratedRarity::Unusual,
        ChancePrize::EnumeratedRarity::Unusual,   ChancePrize::EnumeratedRarity::Unusual,
        ChancePrize::EnumeratedRarity::Unusual,   ChancePrize::EnumeratedRarity::Unusual};

    bool initiated = false;
    bool rotating = false;
    bool complete = false;
    float totalRotation = 0;
    float rotation = 0;
    std::vector<Engine::Ref<LuckyWheelSlice>> slices;
    Engine::Ref<LuckyWheelSlice> selectedWheelSlice;
    /// Where the chosen prize's holder came from, taken when the slice is chosen.
    Engine::Ref<Engine::Node> initialHolder;
    Lum::BlendEnd initialTransform;
    /// The holder that flew, until it is put back.
    Engine::Ref<Engine::Node> movedHolder;
    /// The prize is granted; the back key and the backdrop work again.
    bool holdsDismissLock = false;
};

/// The Home screen's offer of a spin: watch an ad, then spin the wheel; after a spin it counts down to the next one,
/// also while the game is closed.
class LuckyWheelOffer : public Engine::Component,
                        public AdManager::AdListener,
                        public LuckyWheelDisplay::LuckyWheelListener,
                        public TimeManager::Counter::CounterListener {
public:
    struct CooldownCompleteListener {
        virtual ~CooldownCompleteListener() = default;
        virtual void OnCooldownComplete() = 0;
    };

    static constexpr std::string_view kCounterName = "LuckyWheel";
    static constexpr std::string_view kAdSource = "Lucky Wheel";
    static constexpr float kAdDelay = 0.2f;

    static void Describe(Engine::TypeBuilder<LuckyWheelOffer>& type);

    void OnTapGetPrize();
    bool IsOnCooldown();
    void UpdateDisplay();

    void AddCooldownCompleteListener(Engine::Ref<CooldownCompleteListener> listener) {
        cooldownCompleteListeners.Add(listener);
    }
    void RemoveCooldownCompleteListener(Engine::Ref<CooldownCompleteListener> listener) {
        cooldownCompleteListeners.Remove(listener);
    }
    void TriggerCooldownCompleteListeners() {
        cooldownCompleteListeners.Trigger(&CooldownCompleteListener::OnCooldownComplete);
    }

    void OnAdCompleted() override;
    void OnAdAvailable() override { UpdateDisplay(); }
    void OnAdSkipped() override { Forget(); }
    void OnAdFailed() override { Forget(); }
    void OnLuckyWheelTap() override;
    void OnCounterUpdate(int time) override;
    void OnCounterFinished() override;

private:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    /// The ad that was asked for ended without pay.
    void Forget();
    /// A watched ad's spin waits to be spun.
    static bool SpinOwed();
    void OpenWheel();
    TimeManager::Counter& Counter();
    void UpdateCounter();

    Engine::Listeners<CooldownCompleteListener> cooldownCompleteListeners;
    int adCooldownTime = 3600;
    Engine::Ref<Engine::Label> counterText;
    Engine::Ref<Engine::Node> counterPanel;
    Engine::Ref<Engine::Node> notAvailablePanel;
    Engine::Ref<Engine::Node> disabledOnDataPanel;
    Engine::Ref<Engine::Node> getButtonPanel;
    Engine::Ref<Tamsel::Animatable> animatable;
    Engine::Ref<TimeManager::Counter> counter;
    /// From the tap until the ad is asked for.
    bool pending = false;
    /// From then until the ad ends.
    bool requested = false;
};
