/*
 * Draws the prizes that are things rather than currency: stacks, wares and powerups. Each
 * `JustDisplay` fills in the still picture from the prize. For wares and powerups the glowing base
 * class wraps that same method in an entrance, so a subclass supplies only the content and a
 * colour for the glow, while stacks appear without an entrance.
 */
#include "economy/prizes/ItemPrizeDisplays.h"

#include "engine/base/Format.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/Translator.h"
#include "match/board/Powerup.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/ColorProfileAssign.h"

ULVARO_REGISTER(MultiWarePrizeDisplay);

void MultiWarePrizeDisplay::Describe(Engine::TypeBuilder<MultiWarePrizeDisplay>& type) {
    type.Base<PrizeDisplay>()
        .Field("multiWareImage", &MultiWarePrizeDisplay::multiWareImage)
        .Field("amountText", &MultiWarePrizeDisplay::amountText);
}

void MultiWarePrizeDisplay::JustDisplay() {
    const Mercantile::MultiWare& stack = prize->multiware;
    multiWareImage->sprite = stack.ware->image;
    amountText->SetText(Engine::Format("x{}", stack.amount));
    // Only a ware whose content provides a colour recolours the display; otherwise the template's
    // colours stay.
    if (const auto colored = stack.ware->GetContent<PrizeDisplayColorProvider>()) {
        Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), colored->GetColor());
    }
}

void GlowingPrizeDisplay::Describe(Engine::TypeBuilder<GlowingPrizeDisplay>& type) {
    type.Base<PrizeDisplay>()
        .Field("image", &GlowingPrizeDisplay::image)
        .Field("glow", &GlowingPrizeDisplay::glow)
        .Field("showAnimation", &GlowingPrizeDisplay::showAnimation);
}

float GlowingPrizeDisplay::GetAnimatedTime() const {
    return showAnimation->Length();
}

// Only the hue comes from the argument: a glow with an alpha of 0.4 stays at 0.4 even when the
// given colour is opaque.
void GlowingPrizeDisplay::TintPrize(Engine::Color color) const {
    glow->color = color.WithAlpha(glow->color.a);
}

void GlowingPrizeDisplay::DisplayAnimated() {
    // Calls the subclass's version, so that the picture and the tint are in place before the clip
    // plays.
    JustDisplay();
    Tamsel::Animatable::On(GetNode()).Play(showAnimation);
}

ULVARO_REGISTER(AccessoryPrizeDisplay);

void AccessoryPrizeDisplay::TypeIcon::Describe(Engine::TypeBuilder<TypeIcon>& type) {
    type.Field("tag", &TypeIcon::tag).Field("icon", &TypeIcon::icon);
}

void AccessoryPrizeDisplay::Describe(Engine::TypeBuilder<AccessoryPrizeDisplay>& type) {
    type.Base<GlowingPrizeDisplay>()
        .Field("typeIcons", &AccessoryPrizeDisplay::typeIcons)
        .Field("claimed", &AccessoryPrizeDisplay::claimed);
}

void AccessoryPrizeDisplay::JustDisplay() {
    image->sprite = prize->ware->image;
    // The mark follows ownership of the ware and not the prize's unique id, so it also appears on
    // a prize that was never claimed when the player has the ware from elsewhere.
    claimed->SetActive(!prize->IsAvailableForPlayer());
    if (const auto tinted = prize->ware->GetContent<Tinted>()) {
        TintPrize(tinted->GetColor());
    }
}

Engine::Ref<Engine::Sprite> AccessoryPrizeDisplay::GetPrizeTypeIcon() const {
    // The first entry with the ware's tag wins. Without one the result is null, and the base
    // class's `typeIcon` is not used instead.
    const auto entry = std::ranges::find(typeIcons, prize->ware->GetTag(), &TypeIcon::tag);
    return entry != typeIcons.end() ? entry->icon : nullptr;
}

ULVARO_REGISTER(PowerupPrizeDisplay);

void PowerupPrizeDisplay::Describe(Engine::TypeBuilder<PowerupPrizeDisplay>& type) {
    type.Base<GlowingPrizeDisplay>().Field("powerupName", &PowerupPrizeDisplay::powerupName);
}

void PowerupPrizeDisplay::JustDisplay() {
    powerupName->SetText(Redadaz::Translator::Translate(prize->powerup->powerupName));
    image->sprite = prize->powerup->image;
    TintPrize(prize->powerup->colors.normal);
}
