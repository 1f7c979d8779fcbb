/*
 * Moves the dependencies of a part between two states: packed, as templates or as nodes kept
 * inside the owner, and unpacked, as siblings of the owner on the rig. Unpacking turns each
 * template into an instance, and packing turns it back, so the two can alternate any number of
 * times.
 */
#include "profile/lum/AvatarComponentDependencies.h"

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/LumU.h"

namespace Lum {

ULVARO_REGISTER(AvatarComponentDependencies);

void AvatarComponentDependencies::Describe(Engine::TypeBuilder<AvatarComponentDependencies>& type) {
    type.Field("dependencies", &AvatarComponentDependencies::dependencies)
        .Field("templateDependencies", &AvatarComponentDependencies::templateDependencies)
        .Field("dependencyParent", &AvatarComponentDependencies::dependencyParent);
}

void AvatarComponentDependencies::JustUnpackDependencies() {
    // The list is emptied as it is read, so unpacking twice makes no second set of instances.
    for (const auto& partTemplate : std::exchange(templateDependencies, {})) {
        dependencies.emplace_back(partTemplate->InstantiateBelow(DependencyParent()));
    }
    for (const auto& part : dependencies) {
        part->GetNode().SetParent(GetNode().Parent(), Engine::Keep::World);
    }
}

void AvatarComponentDependencies::UnpackDependencies() {
    JustUnpackDependencies();
    // A second loop, because a part may attach to a target in another dependency, which must be on
    // the rig by then.
    for (const auto& part : dependencies) {
        part->Embed();
    }
}

void AvatarComponentDependencies::PackDependencies() {
    // The loop refills this list with the parts that have no template, so it walks over a copy
    // taken out beforehand.
    for (const auto& part : std::exchange(dependencies, {})) {
        // Comes before the node is moved or discarded, while the part can still detach and return
        // what it borrowed.
        part->Separate();
        if (part->Template()) {
            templateDependencies.push_back(part->Template());
            LumU::Discard(part->GetNode());
        } else {
            part->GetNode().SetParent(DependencyParent(), Engine::Keep::World);
            dependencies.push_back(part);
        }
    }
}

Engine::Node& AvatarComponentDependencies::DependencyParent() {
    if (!dependencyParent) {
        dependencyParent = Engine::Node::Create("Dependencies", GetNode());
    }
    return *dependencyParent;
}

}  // namespace Lum
