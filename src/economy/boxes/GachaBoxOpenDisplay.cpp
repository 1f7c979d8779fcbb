/*
 * Plays a box opening from the moment GachaManager signals it until a tap clears it away. Both
 * signal handlers go through BeginOpening, which blocks taps and flies the box in; when it lands,
 * DisplayOpenBox bursts it, and PopCards sends out the cards at intervals. A card passes through
 * the preview to a holder, and cardsToPlace counts down as cards settle. At zero
 * CompleteIfAllPlaced tells the manager and sets openingComplete, without which OnTapSkip does
 * nothing. DisplayHide then undoes what BeginOpening set up.
 */
#include "economy/boxes/GachaBoxOpenDisplay.h"

#include "economy/boxes/CardDisplay.h"
#include "economy/boxes/CardSetDisplay.h"
#include "economy/boxes/GachaManager.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"
#include "ui/framework/PopupBook.h"

using Engine::Ref;
using Tamsel::Callback;
using Zezideda::Pooler;

namespace {

// In seconds.
constexpr float kPageDelay = 0.5f;
/// From the start of the upgrade effect until the box changes.
constexpr float kUpgradeSwapDelay = 2;
// Counted from the closing tap: the cards start hiding within this span, and the box's hide clip
// starts at its end.
constexpr float kCardsHideTime = 0.3f;
// Also counted from the tap, so the hide clip has 1 - 0.3 = 0.7 seconds before the popup goes
// down. Keep it above kCardsHideTime.
constexpr float kHideTime = 1;

}  // namespace

ULVARO_REGISTER(GachaBoxOpenDisplay);

void GachaBoxOpenDisplay::Describe(Engine::TypeBuilder<GachaBoxOpenDisplay>& type) {
    using Self = GachaBoxOpenDisplay;
    type.Base<PopupDisplay>()
        .Field("popCardSpacingSubtraction", &Self::popCardSpacingSubtraction)
        .Field("cardDisplayTemplate", &Self::cardDisplayTemplate)
        .Field("backGroundParent", &Self::backGroundParent)
        .Field("boxImages", &Self::boxImages)
        .Field("lidImage", &Self::lidImage)
        .Field("bottomImage", &Self::bottomImage)
        .Field("transferBox", &Self::transferBox)
        .Field("transferTarget", &Self::transferTarget)
        .Field("wholeBox", &Self::wholeBox)
        .Field("box", &Self::box)
        .Field("openBoxClip", &Self::openBoxClip)
        .Field("popCardClip", &Self::popCardClip)
        .Field("hideBoxClip", &Self::hideBoxClip)
        .Field("openBoxNoise", &Self::openBoxNoise)
        .Field("popCardNoise", &Self::popCardNoise)
        .Field("cardSet", &Self::cardSet)
        .Field("cardSource", &Self::cardSource)
        .Field("cardPreview", &Self::cardPreview)
        .Field("openEffect", &Self::openEffect)
        .Field("upgradeEffect", &Self::upgradeEffect)
        .Field("tapCatcher", &Self::tapCatcher)
        .Field("tapHint", &Self::tapHint)
        .Method("OnTapSkip", &Self::OnTapSkip);
}

void GachaBoxOpenDisplay::WhenStarted() {
    GachaManager& manager = *GachaManager::Instance();
    manager.OnOpenGachaBox.Add(*this, std::bind_front(&GachaBoxOpenDisplay::OnOpenGachaBox, this));
    manager.OnUpgradeGachaBox.Add(*this, std::bind_front(&GachaBoxOpenDisplay::OnUpgradeGachaBox, this));
}

// An opening has to follow, because DisplayHide is what turns the catcher off again. BeginOpening
// repeats the call, which changes nothing if the catcher is already on.
void GachaBoxOpenDisplay::AwaitOpening() const {
    tapCatcher->SetActive(true);
}

// The prizes are captured by value: the manager's vector is gone by the time the box lands.
void GachaBoxOpenDisplay::OnOpenGachaBox(const GachaBox& gachaBox, const std::vector<RarePrize>& prizes) {
    BeginOpening(gachaBox).Then(*this, [this, prizes] { DisplayOpenBox(prizes); });
}

void GachaBoxOpenDisplay::OnUpgradeGachaBox(const GachaBox& from, const GachaBox& to,
                                            const std::vector<RarePrize>& prizes) {
    // The old box flies in, and the new one takes its place during the effect. The effect must
    // outlast kUpgradeSwapDelay, or the old box would be the one that bursts open.
    BeginOpening(from).Then(*this, [this, prizes, newBox = Ref(to)] {
        RunAfter(kUpgradeSwapDelay, [this, newBox] { DisplayBox(*newBox); });
        upgradeEffect->Show().Then(*this, [this, prizes] { DisplayOpenBox(prizes); });
    });
}

Callback GachaBoxOpenDisplay::BeginOpening(const GachaBox& gachaBox) {
    isShowingOpening = true;
    // Makes taps do nothing until this opening's last card is placed.
    openingComplete = false;
    AwaitOpening();
    DisplayBox(gachaBox);
    RunAfter(kPageDelay, [this] { GetPopupBook().Popup(); });

    // Two boxes take turns: the flying one shows until it lands, then the whole one appears at the
    // same spot, set to the start of its opening clip.
    wholeBox->SetActive(false);
    transferBox->GetNode().SetActive(true);
    transferBox->GetNode().FindBelow<Engine::Image>()->sprite = gachaBox.art.closedBox;
    // The manager stores the opener before it triggers its signal, so this is the one for the
    // present opening. When it is null the move starts and ends at the target.
    const Ref<GachaBoxOpener> opener = GachaManager::Instance()->gachaBoxOpener;
    Callback landed;
    transferBox->MoveFromTo(opener ? opener->BoxDisplayMoveSource() : *transferTarget, *transferTarget)
        .Then(*this, [this, landed] {
            transferBox->GetNode().SetActive(false);
            wholeBox->SetActive(true);
            box->SetFirstFrame(openBoxClip);
            landed.Call();
        });
    // Returned while the box is still in flight. The lambda's copy stands for the same callback,
    // so calling it there runs what the caller chains on here.
    return landed;
}

void GachaBoxOpenDisplay::DisplayBox(const GachaBox& gachaBox) {
    const GachaBox::Art& art = gachaBox.art;
    // The exchange stores the new background and yields the old one, so the background is rebuilt
    // just when it differs. An upgrade between two boxes that share one keeps it standing.
    if (std::exchange(showingBackground, art.background) != art.background) {
        for (const auto& child : backGroundParent->Children()) {
            Pooler::Destroy(child);
        }
        Pooler::Instantiate(*art.background, backGroundParent);
    }
    lidImage->sprite = art.openLid;
    // A box without lid art gets no lid image, rather than one with an empty sprite.
    lidImage->SetEnabled(static_cast<bool>(art.openLid));
    bottomImage->sprite = art.openBottom;
    for (const auto& image : boxImages) {
        image->sprite = art.closedBox;
    }
}

void GachaBoxOpenDisplay::DisplayOpenBox(const std::vector<RarePrize>& prizes) {
    openBoxNoise.Play();
    box->Play(openBoxClip).At(0).Then(*this, [this] { openEffect->Show(); }).Then(*this, [this, prizes] {
        StartRoutine(PopCards(prizes));
    });
}

// Takes the prizes by value, since the routine lives on across its waits, after the caller's
// vector may have gone.
Engine::Routine GachaBoxOpenDisplay::PopCards(std::vector<RarePrize> prizes) {
    // The full count is set before the first card leaves, so a card that settles early cannot
    // bring it to zero while others are still to come.
    cardsToPlace = prizes.size();
    // Covers a box without prizes: no card would ever call this, and the popup could not be
    // closed.
    CompleteIfAllPlaced();
    for (const RarePrize& prize : prizes) {
        PopCard(prize);
        // The wait depends on the prize just popped. A spacing of 1.5 with a subtraction of 0.5
        // sends the next card after 1 second, whether or not this one has settled.
        co_await Engine::Seconds(cardDisplayTemplate->GetPopSpacing(prize) - popCardSpacingSubtraction);
    }
}

void GachaBoxOpenDisplay::PopCard(const RarePrize& prize) {
    const Ref<CardDisplay> card = Pooler::Instantiate(*cardDisplayTemplate, cardSet->GetNode());
    card->Display(prize);
    card->MoveFromTo(*cardSource, *cardPreview).Then(*this, [this, card] {
        card->Preview().Then(*this, [this, card] { FitCard(*card); });
    });
    box->Play(popCardClip);
    popCardNoise.Play();
}

void GachaBoxOpenDisplay::FitCard(CardDisplay& card) {
    Callback placed = Callback::Instant;
    // When the holders run out, the card is hidden and still counted as placed. Otherwise
    // cardsToPlace would stay above zero and no tap could close the popup.
    if (const auto holder = cardSet->GetNextCardHolder()) {
        placed = card.MoveToHolder(*holder);
    } else {
        card.Hide();
    }
    placed.Then(*this, [this] {
        --cardsToPlace;
        CompleteIfAllPlaced();
    });
}

void GachaBoxOpenDisplay::CompleteIfAllPlaced() {
    if (cardsToPlace == 0) {
        openingComplete = true;
        tapHint->SetActive(true);
        GachaManager::Instance()->CompleteOpenBox();
    }
}

void GachaBoxOpenDisplay::OnTapSkip() {
    // Clearing the flag as it is read lets one tap through, so further taps during the hiding do
    // not schedule it again.
    if (std::exchange(openingComplete, false)) {
        DisplayHide();
    }
}

void GachaBoxOpenDisplay::DisplayHide() {
    tapHint->SetActive(false);
    std::vector<Ref<CardDisplay>> cards = GetNode().FindAllBelow<CardDisplay>();
    // Those that found no holder are hidden already.
    std::erase_if(cards, [this](const auto& card) { return card->GetNode().IsBelow(*cardPreview); });
    // The rightmost card goes first.
    std::ranges::stable_sort(cards, std::greater{}, [](const auto& card) { return card->GetNode().Position().x; });
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Spreads the starts evenly: four cards hide at 0, 0.075, 0.15 and 0.225 seconds. With no
        // cards the loop is skipped, and so is the division by zero.
        RunAfter(kCardsHideTime * static_cast<float>(i) / static_cast<float>(cards.size()),
                 [card = cards[i]] { card->Hide(); });
    }
    RunAfter(kCardsHideTime, [this] { box->Play(hideBoxClip); });
    // Taps stay blocked until the popup is told to hide, so a new opening cannot be tapped into
    // the middle of this.
    RunAfter(kHideTime, [this] {
        GetPopupBook().Hide();
        tapCatcher->SetActive(false);
        isShowingOpening = false;
    });
}
