/*
 * Shows how far the player's stars have come towards the next star box, and opens it on a tap. The
 * field stars is the count the bar is heading for, and the approacher glides the shown ratio
 * towards it, redrawing the fill and testing for a full bar at each update. UpdateDisplay jumps to
 * the manager's state, while ApproachStars glides. In a challenge duel the best rank is noted at
 * the start, and after the end each star above it adds one as it appears.
 */
#include "economy/boxes/GachaBoxBarDisplay.h"

#include "economy/boxes/GachaManager.h"
#include "economy/prizes/Challenger.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Duel.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"
#include "ui/framework/PopupBook.h"
#include "ui/widgets/RatioDisplay.h"

namespace {

/// The exciter's alpha on an empty and on a full bar.
constexpr float kCalmAlpha = 0.3f;
constexpr float kExcitedAlpha = 0.6f;
constexpr float kFullCircle = 360;
/// In seconds: from a star's showing until it reaches the bar, and from a box's leaving until the next is there.
constexpr float kStarFlightTime = 0.6f;
constexpr float kNextBoxDelay = 3;

GachaManager& Gacha() {
    return *GachaManager::Instance();
}

}  // namespace

ULVARO_REGISTER(GachaBoxBarDisplay);

void GachaBoxBarDisplay::Describe(Engine::TypeBuilder<GachaBoxBarDisplay>& type) {
    using Self = GachaBoxBarDisplay;
    type.Field("fillers", &Self::fillers)
        .Field("glows", &Self::glows)
        .Field("hues", &Self::hues)
        .Field("boxIcon", &Self::boxIcon)
        .Field("exciter", &Self::exciter)
        .Field("fullGlow", &Self::fullGlow)
        .Field("fillUpClip", &Self::fillUpClip)
        .Field("changeEffect", &Self::changeEffect)
        .Field("insufficientAlert", &Self::insufficientAlert)
        .Field("openBoxPrompt", &Self::openBoxPrompt)
        .Field("wastedStarsEffect", &Self::wastedStarsEffect)
        .Field("fullBoxEffect", &Self::fullBoxEffect)
        .Field("fillUpEffect", &Self::fillUpEffect)
        .Field("approacher", &Self::approacher)
        .Method("OnTapOrb", &Self::OnTapOrb)
        .Method("OnLockPress", &Self::OnLockPress);
}

void GachaBoxBarDisplay::WhenStarted() {
    approacher.ApproachStarted.Add(*this, [this] { changeEffect->Play(); });
    approacher.ApproachCompleted.Add(*this, [this] { changeEffect->Stop(); });
    approacher.FloatValueUpdated.Add(*this, [this](float ratio) {
        // Drawn before the check, because the check may then settle the bar at exactly full.
        ShowProgress(ratio);
        CheckDisplayFullBox(true);
    });

    Gacha().upgradeOpener = this;
    Gacha().OnUpgradeGachaBox.Add(*this, [this](auto&&...) { ReplaceBoxIcon(); });
    Gacha().OnUpgradeEnergyTransfer.Add(*this, [this] {
        DisplayFillUpEffect();
        fullBoxEffect->Show();
    });
    // Only duels with the challenge tag report here, so other modes do not move the bar through
    // these listeners.
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
    UpdateDisplay();
}

float GachaBoxBarDisplay::GetStarRatio(int count) {
    // With 20 stars needed, 5 give a ratio of 0.25.
    return Engine::InverseLerp(0, static_cast<float>(Gacha().UnlockStars()), static_cast<float>(count));
}

void GachaBoxBarDisplay::UpdateDisplay() {
    const GachaBox& box = Gacha().GetActiveBox();
    boxIcon->sprite = box.art.icon;
    for (const auto& glow : glows) {
        // Only the hue of the box is taken over; each glow keeps its own alpha.
        glow->color = box.colors.normal.WithAlpha(glow->color.a);
    }
    for (const auto& image : hues) {
        box.colors.hue.Apply(*image);
    }
    stars = Gacha().GetStars();
    // Set jumps without a glide, so the fill is drawn by hand from the value it leaves.
    approacher.Set(GetStarRatio(stars));
    ShowProgress(approacher.displayValue);
    UpdateRatio();
    // No effect here: a bar that is found full on starting has not just been filled. The prompt
    // and OnBarFilled still follow.
    CheckDisplayFullBox(false);
}

void GachaBoxBarDisplay::ApproachStars(int count) {
    // The goal is stored at once, so the written ratio runs ahead of the fill, which is still
    // gliding.
    stars = count;
    approacher.Approach(GetStarRatio(stars));
    UpdateRatio();
}

void GachaBoxBarDisplay::UpdateRatio() const {
    const int needed = Gacha().UnlockStars();
    // Capped for the text alone: 23 stars of 20 needed read as 20 of 20.
    GetNode().FindBelow<RatioDisplay>(Engine::Include::Inactive)->DisplayRatio(std::min(stars, needed), needed);
}

void GachaBoxBarDisplay::ShowProgress(float completionAmount) const {
    for (const auto& filler : fillers) {
        filler->SetFillAmount(completionAmount);
    }
    // A half-full bar gives an alpha of 0.45 and, below, an arc of 180 degrees.
    exciter->color.a = Engine::Lerp(kCalmAlpha, kExcitedAlpha, completionAmount);
    changeEffect->arc = completionAmount * kFullCircle;
}

void GachaBoxBarDisplay::CheckDisplayFullBox(bool withEffect) {
    const bool isFull = approacher.IsAtValue(1);
    // Lets only a change between full and not full through. This runs at each update of the glide,
    // and without the guard a full bar would bring up the prompt and trigger OnBarFilled again and
    // again.
    if (std::exchange(showingFullBox, isFull) == isFull) {
        return;
    }
    fullGlow->SetEnabled(isFull);
    if (!isFull) {
        openBoxPrompt->Hide();
        return;
    }
    if (withEffect) {
        fullBoxEffect->Show();
    }
    ShowProgress(1);
    openBoxPrompt->Popup();
    OnBarFilled.Trigger();
}

void GachaBoxBarDisplay::DisplayFillUpEffect() const {
    Tamsel::Animatable::On(GetNode()).Play(fillUpClip);
    fillUpEffect->Show();
}

void GachaBoxBarDisplay::ReplaceBoxIcon() {
    // Only the image is hidden. UpdateDisplay below already sets the next box's sprite and stars,
    // so they are in place when the image returns.
    boxIcon->SetEnabled(false);
    RunAfter(kNextBoxDelay, [this] { boxIcon->SetEnabled(true); });
    UpdateDisplay();
}

void GachaBoxBarDisplay::SkipStarAbsorption() {
    // One glide to the manager's count, in place of a step for each star.
    ApproachStars(Gacha().GetStars());
}

void GachaBoxBarDisplay::OnTapOrb() {
    // Goes by what the bar shows, not by the manager's count, so a tap during the last glide still
    // gets the alert.
    if (!approacher.IsAtValue(1)) {
        OnLockPress();
        return;
    }
    // The box is opened before the icon is replaced, so that UpdateDisplay reads the active box
    // and the stars as the opening leaves them.
    Gacha().OpenStarBox(this);
    ReplaceBoxIcon();
    OnBoxOpened.Trigger();
}

void GachaBoxBarDisplay::OnLockPress() const {
    insufficientAlert->Play();
}

void GachaBoxBarDisplay::OnGameModeStart(GameMode& gameMode) {
    // Must be read before play, since the duel itself may raise the best rank and its new stars
    // would then look old.
    oldRank = Challenger::Of(gameMode).BestRank();
    SkipStarAbsorption();
}

void GachaBoxBarDisplay::OnGameModeEnd(GameMode& gameMode, const GameResults& /*gameResults*/) {
    // Inactive stars count too, as they may not have been shown yet when the duel ends.
    for (const auto& star : gameMode.GetNode().FindAllBelow<AnimatedStar>(Engine::Include::Inactive)) {
        star->AddAnimatedShowListener(this);
    }
}

void GachaBoxBarDisplay::OnAnimatedShow(Star& star) {
    // With an old rank of 2, the stars of ranks 1 and 2 bring nothing and the third adds one.
    if (star.GetRank() <= oldRank) {
        return;
    }
    RunAfter(kStarFlightTime, [this] {
        // The bar may have caught up meanwhile, and must never show stars that the player does not have.
        if (stars >= Gacha().GetStars()) {
            return;
        }
        // Tested before this star is added: at 20 of 20 the next one is wasted for this box,
        // though stars still goes to 21.
        if (stars >= Gacha().UnlockStars()) {
            wastedStarsEffect->Show();
        }
        // Steps by one because the manager may already hold the whole gain: from 9 towards 12,
        // three stars show 10, 11 and 12.
        ApproachStars(stars + 1);
        DisplayFillUpEffect();
    });
}

const Engine::Node& GachaBoxBarDisplay::BoxDisplayMoveSource() const {
    // Hiding the icon disables only its image, so the node can still serve as the starting point.
    return boxIcon->GetNode();
}
