/*
 * Takes one prize card from the box to its holder. Display fills the face, MoveFromTo pops the
 * card out, the first arrival lands it and claims the prize, Preview holds it or cashes it in, and
 * MoveToHolder carries it to its place. The steps share rarePrize, which a cash-in replaces, and
 * isPopped, which keeps later arrivals from claiming again. Waits, clips and moves report through
 * callbacks, so the caller chains the steps.
 */
#include "economy/boxes/CardDisplay.h"

#include "economy/boxes/CardSetDisplay.h"
#include "economy/prizes/PrizeDisplay.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/Translator.h"
#include "goods/wallet/Currency.h"
#include "goods/wallet/Ware.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "profile/inventory/StoneShard.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/ColorProfileAssign.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Movement.h"

using Tamsel::Callback;

namespace {

// Gives the untranslated name, taken from the first kind of content that matches. A ware with none
// of these three contents has an empty name.
std::string NameOf(const Mercantile::Ware& ware) {
    if (const auto powerup = ware.GetContent<Powerup>()) {
        return powerup->powerupName;
    }
    if (const auto stone = ware.GetContent<Ball>()) {
        return stone->stoneName;
    }
    if (const auto shard = ware.GetContent<StoneShard>()) {
        return shard->shardName;
    }
    return {};
}

/// In the player's language.
std::string NameOf(const Prize& prize) {
    switch (prize.type) {
        // The currency's descriptor is used as it comes; the other names go through the
        // translator.
        case Prize::Type::Currency: return prize.currency.Descriptor();
        case Prize::Type::Powerup: return Redadaz::Translator::Translate(prize.powerup->powerupName);
        case Prize::Type::Ware: return Redadaz::Translator::Translate(NameOf(*prize.ware));
        case Prize::Type::MultiWare: return Redadaz::Translator::Translate(NameOf(*prize.multiware.ware));
    }
    return {};
}

}  // namespace

ULVARO_REGISTER(CardDisplay);

void CardDisplay::Describe(Engine::TypeBuilder<CardDisplay>& type) {
    type.Field("previewTime", &CardDisplay::previewTime)
        .Field("cashInPreviewTime", &CardDisplay::cashInPreviewTime)
        .Field("pop", &CardDisplay::pop)
        .Field("fit", &CardDisplay::fit)
        .Field("prizeIcon", &CardDisplay::prizeIcon)
        .Field("rarityText", &CardDisplay::rarityText)
        .Field("prizeName", &CardDisplay::prizeName)
        .Field("landCard", &CardDisplay::landCard)
        .Field("landCardNoise", &CardDisplay::landCardNoise)
        .Field("turnCard", &CardDisplay::turnCard)
        .Field("turnCardNoise", &CardDisplay::turnCardNoise)
        .Field("hideCard", &CardDisplay::hideCard)
        .Field("hideCardNoise", &CardDisplay::hideCardNoise)
        .Field("changeCard", &CardDisplay::changeCard)
        .Field("changeCardNoise", &CardDisplay::changeCardNoise)
        .Field("newCardNoise", &CardDisplay::newCardNoise)
        .Field("landEffect", &CardDisplay::landEffect)
        .Field("newCard", &CardDisplay::newCard)
        .Field("prizeDisplayer", &CardDisplay::prizeDisplayer)
        .Field("animatable", &CardDisplay::animatable);
}

void CardDisplay::WhenEnabled() {
    // The turn starts through a delayed call. Until then the card holds the clip's first frame,
    // not the pose that its last use left it in.
    animatable->SetFirstFrame(turnCard);
    RunAfter(0, [this] { Play(turnCard, turnCardNoise); });
}

float CardDisplay::GetPopSpacing(const RarePrize& prize) const {
    // Must match the waits in Preview. With the default times, a pop and a fit of half a second
    // each and a change clip of one second, a usable prize takes 0.5 + 1 + 0.5 = 2 seconds, and a
    // cashed-in one 0.5 + 3 + 0.5 = 4.
    const float shown = prize.prize->IsAvailableForPlayer() ? previewTime : cashInPreviewTime + changeCard->Length();
    return pop->Time() + shown + fit->Time();
}

void CardDisplay::Display(const RarePrize& prize) {
    // CashInPrize passes rarePrize itself, so this assignment has to stay harmless when both sides
    // are the same object.
    rarePrize = prize;
    const Rarity& rarity = *rarePrize.rarity;
    // Inactive parts are coloured too, since the mark for a new prize may be off now and switched
    // on further down.
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), rarity.colors, Engine::Include::Inactive);
    prizeIcon->sprite = prizeDisplayer->DisplayPrizeFor(rarePrize.prize).GetPrizeTypeIcon();
    // Without a type icon the image is turned off, and on again for the next prize that has one,
    // as the card is reused.
    prizeIcon->SetEnabled(static_cast<bool>(prizeIcon->sprite));
    const auto [font, material] = rarity.FontMaterial();
    rarityText->SetText(rarity.rarityName);
    rarityText->SetFont(font);
    rarityText->material = material;
    newCard->SetActive(rarePrize.prize->IsNewPrize());
    if (prizeName) {
        prizeName->SetText(NameOf(*rarePrize.prize));
    }
}

Callback CardDisplay::MoveFromTo(const Engine::Node& source, Engine::Node& place) {
    GetNode().SetParent(place);
    return MoveWith(pop).MoveFromTo(source, place);
}

Callback CardDisplay::MoveToHolder(const CardDisplayHolder& holder) {
    // The place must be shown and laid out before the card is attached and aimed at it, or the
    // target could still move to another spot.
    holder.Prepare();
    // Beside its target the card flies in the holder's own space, and so keeps up while the row makes room.
    GetNode().SetParent(holder.Target().Parent(), Engine::Keep::World);
    return MoveWith(fit).MoveTo(holder.Target());
}

Callback CardDisplay::Preview() {
    Callback done;
    if (rarePrize.prize->IsAvailableForPlayer()) {
        RunAfter(previewTime, done.Caller());
    } else {
        // The wait is split around the change: with the default of 2 seconds, the old face shows
        // for one second before it and the currency for one after it.
        RunAfter(cashInPreviewTime / 2, [this, done] {
            CashInPrize().Then(*this, [this, done] { RunAfter(cashInPreviewTime / 2, done.Caller()); });
        });
    }
    return done;
}

Callback CardDisplay::CashInPrize() {
    // The prize is swapped at once, but the face follows only at the clip's first event. In
    // between, the card still shows the old prize while rarePrize already holds the currency.
    rarePrize = rarePrize.CashIn();
    Callback done;
    // Display has to come before Land, because it asks whether the prize is new and claiming can
    // change that answer.
    Play(changeCard, changeCardNoise).At(0).Then(*this, [this] { Display(rarePrize); }).Then(*this, [this, done] {
        Land();
        done.Call();
    });
    return done;
}

void CardDisplay::OnMoveComplete() {
    // The exchange sets the flag and tells whether it was set before. Arrival in the holder comes
    // through here as well and must not claim a second time; recycling the card clears the flag.
    if (!std::exchange(isPopped, true)) {
        // Asked first, since the landing makes the prize the player's own.
        const bool isNew = rarePrize.prize->IsNewPrize();
        Land();
        // The rarity's own sound wins, even for a new prize. If there is none and the prize is not
        // new, only the landing is heard.
        if (const Brumo::Noise& reveal = rarePrize.rarity->revealNoise; reveal.audioClip) {
            reveal.Play();
        } else if (isNew) {
            newCardNoise.Play();
        }
    }
}

void CardDisplay::Land() const {
    // Claims whatever rarePrize holds at this moment: first the drawn prize, and after a cash-in
    // its currency. A further call would claim once more.
    rarePrize.prize->Claim();
    Play(landCard, landCardNoise);
    landEffect->Show();
}

Callback CardDisplay::Play(Engine::Ref<Engine::Clip> clip, const Brumo::Noise& noise) const {
    noise.Play();
    return animatable->Play(clip);
}

Mover& CardDisplay::MoveWith(Engine::Ref<CurveMovement> movement) const {
    // The node must carry a Mover. Both moves share it, so the movement has to be set anew before
    // each one.
    Mover& mover = *GetNode().Find<Mover>();
    mover.SetMovement(movement);
    return mover;
}
