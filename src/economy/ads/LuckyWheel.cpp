/*
 * Runs the lucky wheel from the offer on the Home screen to the prize in the showcase. A tap on
 * the offer asks for an ad, a completed ad records an owed spin in the player's profile, and the
 * wheel opens. Opening draws the prizes and houses them in the slices; a spin picks the winning
 * slice first and then turns the wheel to it in fixed steps. The start of the spin, not its end,
 * uses up the owed spin and starts the cooldown. The prize is claimed when the wheel rests, before
 * the animations that show it.
 */
#include "economy/ads/LuckyWheel.h"

#include <algorithm>
#include <cmath>

#include "economy/ads/AdChest.h"
#include "economy/prizes/PrizeDisplay.h"
#include "economy/prizes/Rarity.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/RandomChoice.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/DismissLock.h"
#include "ui/shell/UIManager.h"

namespace {

/// Whether the node and all its parents up to `root` are active by their own flags.
bool ActiveWithin(const Engine::Node& node, const Engine::Node& root) {
    // The root's own flag is not looked at. If the root is not among the parents, the walk goes on
    // to the top of the tree.
    for (const Engine::Node* at = &node; at != nullptr && at != &root; at = at->Parent().Get()) {
        if (!at->IsActive()) {
            return false;
        }
    }
    return true;
}

float SmoothStep(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f);
    // Eases in and out, with no slope at either end: 0.25 gives 0.0625 * 2.5, about 0.156, and 0.5
    // gives 0.5.
    return x * x * (3 - 2 * x);
}

}  // namespace

ULVARO_REGISTER(LuckyWheelSlice);

void LuckyWheelSlice::Describe(Engine::TypeBuilder<LuckyWheelSlice>& type) {
    type.Field("prizeSetProvider", &LuckyWheelSlice::prizeSetProvider)
        .Field("chosenAnimation", &LuckyWheelSlice::chosenAnimation)
        .Field("rejectedAnimation", &LuckyWheelSlice::rejectedAnimation)
        .Field("rarityGlow", &LuckyWheelSlice::rarityGlow)
        .Field("prizeHolder", &LuckyWheelSlice::prizeHolder)
        .Field("angle", &LuckyWheelSlice::angle, Engine::AboveZero{});
}

void LuckyWheelSlice::WhenEnabled() {
    GetAnimatable();
}

Tamsel::Animatable& LuckyWheelSlice::GetAnimatable() {
    // Looked up on first use as well as on enabling, so a slice that has not been enabled yet can
    // still be animated.
    if (!animatable) {
        animatable = &Tamsel::Animatable::On(GetNode());
    }
    return *animatable;
}

bool LuckyWheelSlice::IsFree() const {
    // The displayers of the last opening may still hang below until the frame ends.
    return !prizeDisplayer;
}

void LuckyWheelSlice::House(PrizeDisplayer& displayer, const std::shared_ptr<Prize>& housed) {
    prizeDisplayer = &displayer;
    prize = housed;
    displayer.GetNode().SetParent(prizeHolder, Engine::Keep::Local);
    // With any of the three absent, the glow keeps the colour it had.
    if (rarityGlow && RarityColors::Instance && prizeSetProvider) {
        rarityGlow->color = RarityColors::Instance->GetColor(prizeSetProvider->GetPlayersPrizeSet().GetRarity(prize));
    }
}

ULVARO_REGISTER(LuckyWheelDisplay);

// A maxRotation of zero would make every step zero, and a spin would not come to rest; hence its
// lower bound. No whole turns at all is an accepted value for spins.
void LuckyWheelDisplay::Describe(Engine::TypeBuilder<LuckyWheelDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("prizeSetProvider", &LuckyWheelDisplay::prizeSetProvider)
        .Field("beginSpin", &LuckyWheelDisplay::beginSpin)
        .Field("finishSpin", &LuckyWheelDisplay::finishSpin)
        .Field("animatable", &LuckyWheelDisplay::animatable)
        .Field("prizeArrangementSet", &LuckyWheelDisplay::prizeArrangementSet)
        .Field("wheel", &LuckyWheelDisplay::wheel)
        .Field("chosenPrizeTarget", &LuckyWheelDisplay::chosenPrizeTarget)
        .Field("prizeName", &LuckyWheelDisplay::prizeName)
        .Field("maxRotation", &LuckyWheelDisplay::maxRotation, Engine::AboveZero{})
        .Field("spins", &LuckyWheelDisplay::spins, Engine::AtLeast{0})
        .Field("rarities", &LuckyWheelDisplay::rarities)
        .Method("OnTapSpin", &LuckyWheelDisplay::OnTapSpin);
}

std::pair<float, float> LuckyWheelDisplay::TargetRange(float worldZ, float sliceAngle) {
    // Angles read from a rotation come in (-180, 180]; the wheel counts from 0 to 360.
    float z = std::fmod(worldZ, 360.0f);
    if (z < 0) {
        z += 360;
    }
    // The turn that brings the slice to 0. A slice at -90 becomes 270 and needs 90 more degrees;
    // with a width of 45 the wheel may stop from 67.5 to 112.5.
    const float offset = z > 0 ? 360 - z : 0;
    return {offset - sliceAngle / 2, offset + sliceAngle / 2};
}

float LuckyWheelDisplay::TurnStep(float turned, float total, float most) {
    // Covers a fiftieth of what is left, but no more than the cap. With 1800 degrees to go that is
    // 36, cut to 27 by the default cap; the cap stops mattering below 1350 degrees, and the wheel
    // slows from there.
    const float eased = turned + (total - turned) * 0.02f;
    return std::min(eased - turned, most);
}

void LuckyWheelDisplay::PutHolderBack() {
    if (movedHolder && initialHolder) {
        // The parent comes first, because the saved transform was taken under it.
        movedHolder->SetParent(initialHolder, Engine::Keep::Local);
        initialTransform.Apply(*movedHolder);
    }
    movedHolder = nullptr;
}

void LuckyWheelDisplay::Open() {
    prizeDisplayManager = GetNode().FindBelow<PrizeDisplayManager>(Engine::Include::Inactive);
    // A prize still in flight has to stop before its holder is put back and its slice cleared: the
    // flight moves the holder and reads the slice's prize on landing.
    StopAllRoutines();
    if (holdsDismissLock) {
        Tamsel::DismissLock::Release(*this);
        holdsDismissLock = false;
    }
    // Every opening begins a new spin, however the last one ended.
    initiated = rotating = complete = false;
    rotation = totalRotation = 0;
    PutHolderBack();
    if (prizeName) {
        prizeName->GetNode().SetActive(false);
    }
    // This also silences a late callback from the last chosen animation, which checks that its
    // slice is still the selected one.
    selectedWheelSlice = nullptr;
    slices.clear();
    for (const auto& slice : GetNode().FindAllBelow<LuckyWheelSlice>(Engine::Include::Inactive)) {
        // The popup's own page is still inactive as it opens, so activity is judged inside the wheel.
        if (ActiveWithin(slice->GetNode(), *prizeArrangementSet)) {
            slices.push_back(slice);
        }
    }
    wheel->SetLocalRotation({});
    if (animatable) {
        // The begin clip is applied last, so its first frame wins wherever both clips set the same
        // thing.
        animatable->SetFirstFrame(finishSpin);
        animatable->SetFirstFrame(beginSpin);
    }
    // Slices must be free before the new prizes are displayed, or OnPrizeDisplayerCreated would
    // find no room for them.
    for (const auto& slice : slices) {
        slice->Clear();
    }
    // A copy is shuffled, so the configured list keeps its order. A rarity listed several times is
    // drawn that many times: by default one Legendary, two Rare and five Unusual.
    auto order = rarities;
    Core::Shuffle(order);
    const PrizeSet& set = Prizes();
    Prize::List drawn;
    for (const auto rarity : order) {
        drawn.push_back(set.GetPrize(rarity));
    }
    prizeDisplayManager->DisplayPrizes(drawn);
}

void LuckyWheelDisplay::OnPrizeDisplayerCreated(PrizeDisplayer& prizeDisplayer) {
    // The first free slice takes the displayer, so the shuffled order decides where prizes sit.
    // When no slice is free, the displayer stays where it is.
    for (const auto& slice : slices) {
        if (slice->IsFree() && ActiveWithin(slice->GetNode(), *prizeArrangementSet)) {
            slice->House(prizeDisplayer, prizeDisplayer.PrizeToDisplay());
            return;
        }
    }
}

void LuckyWheelDisplay::OnTapSpin() {
    // One button serves the whole visit: it spins before the spin, does nothing while the wheel
    // turns, and closes once the prize is granted.
    if (complete) {
        Close();
        initiated = complete = false;
    } else if (!initiated) {
        Spin();
    }
}

bool LuckyWheelDisplay::Spin() {
    if (initiated) {
        return false;
    }
    // A unique prize claimed already leaves its slice empty, and an empty slice cannot be won.
    std::vector<Engine::Ref<LuckyWheelSlice>> winnable;
    std::ranges::copy_if(slices, std::back_inserter(winnable), [](const auto& slice) { return slice->HoldsPrize(); });
    if (winnable.empty()) {
        Engine::Log::Info("[Wheel] No slice holds a prize");
        return false;
    }
    // Set after the check for prizes, so a wheel that had none to win can be tapped again.
    initiated = rotating = true;
    rotation = 0;
    // Rarity plays no part in this choice beyond the number of slices that carry it.
    selectedWheelSlice = Core::ChooseOne(winnable);
    Engine::Log::Info("Chose " + selectedWheelSlice->GetPrize()->ToString());
    // Taken now, so that a popup closed before the prize flies still finds its holder's place.
    Engine::Node& holder = selectedWheelSlice->PrizeHolder();
    initialHolder = holder.Parent();
    initialTransform = Lum::BlendEnd::Get(holder);
    const auto [low, high] =
        TargetRange(selectedWheelSlice->GetNode().Rotation().Angles().z, selectedWheelSlice->Angle());
    // Any point across the slice's width will do. For the range 67.5 to 112.5 and five whole
    // turns, the total lies between 1867.5 and 1912.5 degrees.
    totalRotation = Engine::Random::Real(low, high) + static_cast<float>(spins) * 360;
    // Until the prize is granted, neither the back key nor the backdrop may put the wheel away.
    Tamsel::DismissLock::Hold(*this);
    holdsDismissLock = true;
    if (animatable) {
        animatable->Play(beginSpin);
    }
    // The offer hears this and uses up the owed spin here, so closing and reopening the wheel
    // cannot spin twice for one ad.
    TriggerLuckyWheelSpinListeners();
    return true;
}

bool LuckyWheelDisplay::Turn() {
    if (!rotating || rotation >= totalRotation) {
        return false;
    }
    const float step = TurnStep(rotation, totalRotation, maxRotation);
    rotation += step;
    wheel->SetLocalRotation(Engine::Quaternion::AboutZ(step) * wheel->LocalRotation());
    // The eased step shrinks with the distance, to about 0.01 degrees at this point, so the wheel
    // would creep on for long without a cut-off.
    if (std::abs(totalRotation - rotation) < 0.5f) {
        rotating = false;
        return false;
    }
    return true;
}

void LuckyWheelDisplay::EachFixedStep() {
    // The flag is read before and after the step, so Finish runs just on the step that brings the
    // wheel to rest. Turn also returns false for reasons that are not an arrival.
    if (rotating && !Turn() && !rotating) {
        Finish();
    }
}

void LuckyWheelDisplay::Finish() {
    const Engine::Ref<LuckyWheelSlice> chosen = selectedWheelSlice;
    for (const auto& slice : slices) {
        if (slice != chosen) {
            // Random delays keep the losing slices from all reacting at the same moment.
            RunAfter(Engine::Random::Real(0, kLongestRejectDelay), [slice] {
                if (slice) {
                    slice->GetAnimatable().Play(slice->rejectedAnimation);
                }
            });
        }
    }
    const std::shared_ptr<Prize> prize = chosen->GetPrize();
    // Written before the claim, so that the source is already on the prize when it is granted.
    prize->prizeSource = "Lucky Wheel";
    Engine::Log::Info("[Wheel] Won " + prize->ToString());
    // Granted ahead of the animations, so closing the popup during the flight does not cost the
    // player the prize.
    prize->Claim();
    complete = true;
    if (holdsDismissLock) {
        Tamsel::DismissLock::Release(*this);
        holdsDismissLock = false;
    }
    chosen->GetAnimatable().Play(chosen->chosenAnimation).Then(*this, [this, chosen] {
        // Reopening the wheel clears the selection, and then the old prize must not fly.
        if (chosen && chosen == selectedWheelSlice) {
            StartRoutine(ShowPrize(chosen));
        }
    });
}

Engine::Routine LuckyWheelDisplay::ShowPrize(Engine::Ref<LuckyWheelSlice> slice) {
    Engine::Node& holder = slice->PrizeHolder();
    // Noted before the first wait, so that the next opening can restore the holder even if the
    // flight was cut short.
    movedHolder = &holder;
    // Keeping the world transform prevents a visible jump when the parent changes.
    holder.SetParent(chosenPrizeTarget->Parent(), Engine::Keep::World);
    // The floor avoids a division by zero when no time has passed. The number of frames is fixed
    // here: a first frame of 1/64 second gives 128, whatever later frames take.
    const float frameTime = std::max(Engine::Time::Delta(), 1e-3f);
    const int frames = static_cast<int>(kFlySeconds / frameTime);
    for (int i = 0; i < frames; ++i) {
        // Each blend starts from where the holder is now, not from where the flight began, so the
        // pull adds up and it arrives sooner than the curve alone would bring it.
        Lum::BlendEnd::Lerp(Lum::BlendEnd::GetWorld(holder), Lum::BlendEnd::GetWorld(*chosenPrizeTarget),
                            SmoothStep(static_cast<float>(i) / static_cast<float>(frames)))
            .ApplyInWorld(holder);
        co_await Engine::NextFrame();
    }
    if (prizeName) {
        const std::string name = PrizeName(*slice->GetPrize());
        prizeName->SetText(name);
        prizeName->GetNode().SetActive(!name.empty());
    }
    if (animatable) {
        animatable->Play(finishSpin);
    }
}

std::string LuckyWheelDisplay::PrizeName(const Prize& prize) {
    // A ware is named only if it holds a ball, and a multiware only if it holds a powerup.
    // Everything else falls through to the empty name, which keeps the label hidden.
    if (prize.type == Prize::Type::Ware && prize.ware) {
        if (const auto stone = prize.ware->GetContent<Ball>()) {
            return stone->stoneName;
        }
    }
    if (prize.type == Prize::Type::MultiWare && prize.multiware.ware) {
        if (const auto powerup = prize.multiware.ware->GetContent<Powerup>()) {
            return powerup->powerupName;
        }
    }
    if (prize.type == Prize::Type::Powerup && prize.powerup) {
        return prize.powerup->powerupName;
    }
    return {};
}

void LuckyWheelDisplay::OnQuitGame() {
    // The back key never loses a spin that has begun: it waits until the prize is granted.
    if (!rotating) {
        PopupDisplay::OnQuitGame();
    }
}

void LuckyWheelDisplay::OnClose() {
    // Covers a wheel closed while it still turns; the lock would otherwise outlast the popup.
    if (holdsDismissLock) {
        Tamsel::DismissLock::Release(*this);
        holdsDismissLock = false;
    }
}

ULVARO_REGISTER(LuckyWheelOffer);

void LuckyWheelOffer::Describe(Engine::TypeBuilder<LuckyWheelOffer>& type) {
    type.Field("adCooldownTime", &LuckyWheelOffer::adCooldownTime, Engine::AtLeast{0})
        .Field("counterText", &LuckyWheelOffer::counterText)
        .Field("counterPanel", &LuckyWheelOffer::counterPanel)
        .Field("notAvailablePanel", &LuckyWheelOffer::notAvailablePanel)
        .Field("disabledOnDataPanel", &LuckyWheelOffer::disabledOnDataPanel)
        .Field("getButtonPanel", &LuckyWheelOffer::getButtonPanel)
        .Field("animatable", &LuckyWheelOffer::animatable)
        .Method("OnTapGetPrize", &LuckyWheelOffer::OnTapGetPrize);
}

void LuckyWheelOffer::WhenCreated() {
    counter = &TimeManager::Instance()->GetCounter(kCounterName);
}

TimeManager::Counter& LuckyWheelOffer::Counter() {
    // Fetched here too, for calls that come before WhenCreated.
    if (!counter) {
        counter = &TimeManager::Instance()->GetCounter(kCounterName);
    }
    return *counter;
}

void LuckyWheelOffer::WhenEnabled() {
    if (const auto ads = AdManager::Instance()) {
        ads->AddAdListener(this);
    }
    Counter().AddCounterListener(this);
    // Ads, cooldown and owed spin may all have changed while the offer was disabled.
    UpdateDisplay();
}

void LuckyWheelOffer::WhenDisabled() {
    // A tap whose ad was not yet asked for is forgotten when Home goes away.
    pending = false;
    // An ad asked for is still heard while Home is away, so that a watched ad always opens the wheel.
    if (!requested) {
        if (const auto ads = AdManager::Instance()) {
            ads->RemoveAdListener(this);
        }
    }
}

bool LuckyWheelOffer::IsOnCooldown() {
    return !Counter().IsCompleted();
}

void LuckyWheelOffer::UpdateDisplay() {
    const auto ads = AdManager::Instance();
    Engine::Ref<Engine::Node> shown;
    // A spin that is owed is offered whatever the ads do.
    if (!SpinOwed() && !AdManager::ShouldShowAd()) {
        shown = disabledOnDataPanel;
    } else if (!SpinOwed() && IsOnCooldown()) {
        shown = counterPanel;
    } else if (SpinOwed() || (ads && ads->IsAdAvailable())) {
        shown = getButtonPanel;
    } else {
        shown = notAvailablePanel;
    }
    // At most one panel stays active, and panels that were not set are passed over.
    for (const auto& panel : {counterPanel, notAvailablePanel, disabledOnDataPanel, getButtonPanel}) {
        if (panel) {
            panel->SetActive(panel == shown);
        }
    }
    UpdateCounter();
}

void LuckyWheelOffer::UpdateCounter() {
    if (counterText) {
        counterText->SetText(FormatCountdown(Counter().RemainingTime()));
    }
}

void LuckyWheelOffer::OnTapGetPrize() {
    if (animatable) {
        animatable->Play();
    }
    // An owed spin skips both the cooldown and the ad, since it has been paid for.
    if (SpinOwed()) {
        OpenWheel();
        return;
    }
    const auto ads = AdManager::Instance();
    // Between them the two flags cover the delay and the ad itself, so repeated taps ask for one
    // ad.
    if (pending || requested || !ads || !ads->IsAdAvailable() || IsOnCooldown()) {
        return;
    }
    pending = true;
    RunAfter(kAdDelay, [this] {
        const auto manager = AdManager::Instance();
        // WhenDisabled clears the pending flag, and the delayed call then gives up here.
        if (!std::exchange(pending, false) || requested || !manager) {
            return;
        }
        // Set before the ad is asked for, because an event that arrived during the call would be
        // ignored without it.
        requested = true;
        manager->AddAdListener(this);
        // No listener is told when there is no ad to show, so the request is withdrawn here.
        if (!manager->ShowAd(std::string(kAdSource))) {
            Forget();
        }
    });
}

void LuckyWheelOffer::Forget() {
    // The end of an ad that this offer did not ask for changes nothing. No cooldown starts, so the
    // player may try again.
    if (std::exchange(requested, false)) {
        UpdateDisplay();
    }
}

void LuckyWheelOffer::OnAdCompleted() {
    // Only the ad that this offer asked for opens the wheel.
    if (!std::exchange(requested, false)) {
        return;
    }
    // The ad pays one spin, kept until it is spun: a wheel closed before its spin opens again without an ad.
    CharacterManager::Player().wheelSpinOwed = true;
    OpenWheel();
    UpdateDisplay();
}

bool LuckyWheelOffer::SpinOwed() {
    return CharacterManager::Instance() && CharacterManager::Player().wheelSpinOwed;
}

void LuckyWheelOffer::OpenWheel() {
    // If the popup is not found, the spin stays owed and the button goes on offering it.
    if (const auto wheel = UIManager::Instance()->FindPopup<LuckyWheelDisplay>()) {
        wheel->AddLuckyWheelListener(this);
        wheel->Display();
    }
}

void LuckyWheelOffer::OnLuckyWheelTap() {
    // A spin that an ad did not pay for is not this offer's.
    if (!std::exchange(CharacterManager::Player().wheelSpinOwed, false)) {
        return;
    }
    Counter().StartCounter(adCooldownTime);
    UpdateDisplay();
}

void LuckyWheelOffer::OnCounterUpdate(int /*time*/) {
    UpdateCounter();
}

void LuckyWheelOffer::OnCounterFinished() {
    // The panels are brought up to date before others hear that the cooldown is over.
    UpdateDisplay();
    TriggerCooldownCompleteListeners();
}
