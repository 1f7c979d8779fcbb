/*
 * Chooses the backdrop template for a view. The defaults are asked only when the view names none,
 * so a slot can instantiate the result without a choice of its own.
 */
#include "profile/avatars/AvatarView.h"

#include "engine/reflection/Reflect.h"
#include "profile/avatars/AvatarDefaults.h"
#include "profile/lum/AvatarControl.h"

ULVARO_REGISTER(Backdrop);

void Backdrop::Describe(Engine::TypeBuilder<Backdrop>& type) {
    type.Base<Engine::Component>();
}

void AvatarView::Describe(Engine::TypeBuilder<AvatarView>& type) {
    type.Field("avatarControl", &AvatarView::avatarControl).Field("backdrop", &AvatarView::backdrop);
}

Engine::Ref<Backdrop> AvatarView::GetBackdrop() const {
    return backdrop ? backdrop : AvatarDefaults::Find().DefaultBackdrop();
}
