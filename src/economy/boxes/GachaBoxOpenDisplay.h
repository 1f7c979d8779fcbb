#pragma once

#include "economy/boxes/GachaBox.h"
#include "foundation/audio/Noise.h"
#include "foundation/core/Testable.h"
#include "ui/framework/Callback.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Clip;
class Image;
}  // namespace Engine
namespace Tamsel {
class Animatable;
class Effect;
}  // namespace Tamsel
class CardDisplay;
class CardSetDisplay;
class Mover;

/// Shows every opening of a box. The box flies in from its opener, bursts open and gives up its prizes as cards, one by
/// one; once the last is in its place, a tap puts it all away.
class GachaBoxOpenDisplay : public PopupDisplay, public Zekko::Testable {
public:
    using GachaBoxOpener = ::GachaBoxOpener;

    static void Describe(Engine::TypeBuilder<GachaBoxOpenDisplay>& type);

    bool IsShowingGachaBoxOpening() const { return isShowingOpening; }
    /// For an opener with a run-up of its own: takes every tap from now until the coming opening is over.
    void AwaitOpening() const;
    void OnTapSkip();

private:
    void WhenStarted() override;

    void OnOpenGachaBox(const GachaBox& gachaBox, const std::vector<RarePrize>& prizes);
    void OnUpgradeGachaBox(const GachaBox& from, const GachaBox& to, const std::vector<RarePrize>& prizes);

    /// Brings up the popup and flies the box in. Calls back when it has landed.
    Tamsel::Callback BeginOpening(const GachaBox& gachaBox);
    void DisplayBox(const GachaBox& gachaBox);
    void DisplayOpenBox(const std::vector<RarePrize>& prizes);
    Engine::Routine PopCards(std::vector<RarePrize> prizes);
    void PopCard(const RarePrize& prize);
    void FitCard(CardDisplay& card);
    void CompleteIfAllPlaced();
    void DisplayHide();

    /// How far the cards overlap in time, in seconds.
    float popCardSpacingSubtraction = 0;
    Engine::Ref<CardDisplay> cardDisplayTemplate;
    Engine::Ref<Engine::Node> backGroundParent;
    /// These show the closed box.
    std::vector<Engine::Ref<Engine::Image>> boxImages;
    Engine::Ref<Engine::Image> lidImage;
    Engine::Ref<Engine::Image> bottomImage;
    /// The box that flies in, and the one that takes over from it and opens.
    Engine::Ref<Mover> transferBox;
    Engine::Ref<Engine::Node> transferTarget;
    Engine::Ref<Engine::Node> wholeBox;
    Engine::Ref<Tamsel::Animatable> box;
    /// The box bursts at its first event.
    Engine::Ref<Engine::Clip> openBoxClip;
    Engine::Ref<Engine::Clip> popCardClip;
    Engine::Ref<Engine::Clip> hideBoxClip;
    Brumo::Noise openBoxNoise;
    Brumo::Noise popCardNoise;
    Engine::Ref<CardSetDisplay> cardSet;
    Engine::Ref<Engine::Node> cardSource;
    /// Lies below the card set.
    Engine::Ref<Engine::Node> cardPreview;
    Engine::Ref<Tamsel::Effect> openEffect;
    Engine::Ref<Tamsel::Effect> upgradeEffect;
    /// Takes every tap from the first moment of an opening, so that no second one can begin.
    Engine::Ref<Engine::Node> tapCatcher;
    /// Shows once a tap would put everything away.
    Engine::Ref<Engine::Node> tapHint;

    Engine::Ref<Engine::Node> showingBackground;
    std::size_t cardsToPlace = 0;
    bool openingComplete = false;
    bool isShowingOpening = false;
};
