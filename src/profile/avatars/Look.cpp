/*
 * Keeps the worn wares and trait colours and tells which parts they amount to. Access goes through
 * `Stored()`, so an `EditableLook` reads and changes the look it was made from, while the default
 * parts it adds exist only in its own answer.
 */
#include "profile/avatars/Look.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"

void Look::Describe(Engine::TypeBuilder<Look>& type) {
    type.Field("inventory", &Look::inventory).Field("traits", &Look::traits);
}

bool Look::HasLookContent(const Mercantile::Ware& ware) {
    return ware.HasContent<Lum::AvatarPiece>();
}

Look Look::Copy() const {
    // Reading through the accessors makes the copy of a view a plain look with the stored wares,
    // without the view's defaults.
    Look copy;
    copy.inventory = Inventory();
    copy.traits = Traits();
    return copy;
}

Look::Parts Look::GetAvatarComponents() const {
    return Inventory().GetItemsFromWares<Lum::AvatarComponent>();
}

Look::Parts Look::GetInvalidComponents(Parts avatarComponents) const {
    const Parts own = GetAvatarComponents();
    std::erase_if(avatarComponents, [&](const auto& part) { return std::ranges::find(own, part) != own.end(); });
    return avatarComponents;
}

void Look::FillInDefaultWares(const Mercantile::WareInventory& defaultInventory) {
    for (const auto& ware : defaultInventory.GetWares<Lum::AvatarComponent>()) {
        // The qualified call skips the override in `EditableLook`, whose defaults would make the
        // spaces seem filled. It is repeated per ware, so a second default for one space finds it
        // taken.
        if (!FillsSpaceOf(Look::GetAvatarComponents(), *ware->GetContent<Lum::AvatarComponent>())) {
            Inventory().AddWare(ware);
        }
    }
}

std::optional<Lum::TraitValue> Look::GetTraitValue(std::string_view traitName) const {
    const auto found = std::ranges::find(Traits(), traitName, &Lum::TraitValue::name);
    return found != Traits().end() ? std::optional(*found) : std::nullopt;
}

void Look::SetTraitValue(Lum::TraitValue traitValue) {
    std::erase_if(Stored().traits, [&](const Lum::TraitValue& each) { return each.name == traitValue.name; });
    Stored().traits.push_back(std::move(traitValue));
}

bool Look::FillsSpaceOf(const Parts& parts, const Lum::AvatarComponent& part) {
    return std::ranges::find(parts, part.Space(), &Lum::AvatarComponent::Space) != parts.end();
}

EditableLook::EditableLook(Look& look, const Mercantile::WareInventory& defaultInventory)
    : defaultParts(defaultInventory.GetItemsFromWares<Lum::AvatarComponent>()) {
    // `Stored()` follows this for one step, so `look` has to own its wares and not be a view
    // itself.
    viewed = look;
}

Look::Parts EditableLook::GetAvatarComponents() const {
    Parts parts = Look::GetAvatarComponents();
    for (const auto& part : defaultParts) {
        if (!FillsSpaceOf(parts, *part)) {
            parts.push_back(part);
        }
    }
    return parts;
}
