/*
 * Finds a wearer's gender by walking the look's parts in order and stopping at the first whose
 * node carries a declaration; a part that declares `Neutral` ends the search as well.
 */
#include "profile/avatars/Gender.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "profile/avatars/Look.h"
#include "profile/lum/AvatarComponent.h"

ULVARO_REGISTER(GenderDeclaration);

void Describe(Engine::EnumBuilder<Gender>& type) {
    type.Names({"Neutral", "Male", "Female"});
}

void GenderDeclaration::Describe(Engine::TypeBuilder<GenderDeclaration>& type) {
    type.Field("gender", &GenderDeclaration::gender);
}

Gender GenderOf(const Look& look) {
    for (const auto& part : look.GetAvatarComponents()) {
        if (const auto declaration = part->GetNode().Find<GenderDeclaration>()) {
            return declaration->gender;
        }
    }
    return Gender::Neutral;
}
