/*
 * Links a piece with the rest of its rig and undoes those links. Embedding points its attaches at
 * targets in other parts, then offers its submissions and lets its holders take what they need;
 * separating detaches and gives back. Both need an AvatarControl above the piece, which is looked
 * up once and then kept, and both do nothing without one. Targets are found by the space and name
 * that each attach remembers, so a piece can be embedded again after other parts have changed.
 */
#include "profile/lum/AvatarPiece.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "profile/lum/Attach.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/Holder.h"
#include "profile/lum/LumU.h"
#include "profile/lum/Submission.h"
#include "profile/lum/SubmissionManager.h"
#include "profile/lum/Target.h"

namespace Lum {

ULVARO_REGISTER(AvatarPiece);

void AvatarPiece::Describe(Engine::TypeBuilder<AvatarPiece>& type) {
    type.Base<Engine::Component>();
}

std::string AvatarPiece::GetPath() const {
    const std::string path = GetNode().Path();
    // The extra 1 drops the separator: below "Rig", the path "Rig/Head/Hat" becomes "Head/Hat".
    // The limit covers a piece on the rig's own node, whose path becomes empty.
    return avatarControl ? path.substr(std::min(avatarControl->GetNode().Path().size() + 1, path.size())) : path;
}

void AvatarPiece::Embed() {
    if (FindRig()) {
        AttachTargets();
        CollectSubmissions();
        // Comes before the holders acquire, so that a holder can also receive a submission of its
        // own piece.
        SubmitSubmissions();
        AcquireSubmissions();
    }
}

void AvatarPiece::Separate() {
    if (FindRig()) {
        DetachTargets();
        CollectSubmissions();
        ReturnSubmissions();
    }
}

void AvatarPiece::UpdateReferences() {
    avatarControl = LumU::GetComponentInParents<AvatarControl>(*this);
    for (const auto& manager : GetNode().FindAllBelow<SubmissionManager>()) {
        manager->avatarPiece = this;
    }
}

void AvatarPiece::AttachTargets() {
    for (const auto& attach : AttachesWithTargets()) {
        // While no part occupies the space, the target is empty and the attach stays as it is,
        // with its names kept for a later try.
        attach->AttachTo(GetTargetFor(*attach));
    }
}

void AvatarPiece::DetachTargets() {
    for (const auto& attach : AttachesWithTargets()) {
        attach->Detach();
    }
}

Engine::Ref<Target> AvatarPiece::GetTargetFor(const Attach& attach) const {
    const auto part = avatarControl ? avatarControl->GetAvatarComponent(attach.TargetSpace()) : nullptr;
    // An unoccupied space is no error, but a part that occupies it and lacks the named target
    // makes GetTarget throw.
    return part ? &part->GetTarget(attach.TargetName()) : nullptr;
}

Target& AvatarPiece::GetTarget(std::string_view name) const {
    for (const auto& target : GetNode().FindAllBelow<Target>()) {
        if (target->Name() == name) {
            return *target;
        }
    }
    throw std::invalid_argument(Engine::Format("Target {} not found", name));
}

std::vector<Engine::Ref<Holder>> AvatarPiece::GetHolders(std::string_view name) const {
    auto holders = GetNode().FindAllBelow<Holder>(Engine::Include::Inactive);
    // A borrowed submission may bring holders of another piece below this node, so those that do
    // not belong here are dropped.
    std::erase_if(holders, [&](const auto& holder) { return holder->Name() != name || !holder->BelongsTo(*this); });

    if (const auto manager = GetNode().FindBelow<SubmissionManager>()) {
        // Submissions of this piece may hang elsewhere while they are lent, so their holders are
        // looked up through the manager. Those still below this node may have been found already,
        // hence the test for duplicates.
        for (const auto& submission : manager->GetSubmissions()) {
            for (const auto& holder : submission->GetNode().FindAllBelow<Holder>(Engine::Include::Inactive)) {
                if (holder->Name() == name && std::ranges::find(holders, holder) == holders.end()) {
                    holders.push_back(holder);
                }
            }
        }
    }
    return holders;
}

void AvatarPiece::CollectSubmissions() {
    for (const auto& manager : GetNode().FindAllBelow<SubmissionManager>()) {
        manager->CollectSubmissions();
    }
}

void AvatarPiece::SubmitSubmissions() {
    for (const auto& manager : GetNode().FindAllBelow<SubmissionManager>()) {
        manager->SubmitSubmissions();
    }
}

void AvatarPiece::AcquireSubmissions() {
    for (const auto& holder : GetNode().FindAllBelow<Holder>()) {
        holder->AcquireSubmissions();
    }
}

void AvatarPiece::ReturnSubmissions() {
    for (const auto& holder : GetNode().FindAllBelow<Holder>()) {
        holder->ReturnSubmissions();
    }
}

void AvatarPiece::WhenDestroyed() {
    // When the whole rig goes, the other parts go too, and there is nothing to hand back. A part
    // removed by DestroyComponent was separated before, so Separate must bear a second call.
    if (avatarControl && !avatarControl->IsBeingDestroyed()) {
        Separate();
    }
}

bool AvatarPiece::FindRig() {
    if (!avatarControl) {
        UpdateReferences();
    }
    return static_cast<bool>(avatarControl);
}

std::vector<Engine::Ref<Attach>> AvatarPiece::AttachesWithTargets() const {
    auto attaches = GetNode().FindAllBelow<Attach>();
    std::erase_if(attaches, [](const auto& attach) {
        // A submission with no manager above it is held here on loan. Its attaches are left to the
        // piece that lent it, which reaches them through its own manager below.
        const bool isBorrowed = LumU::GetComponentInParents<Submission>(*attach) &&
                                !LumU::GetComponentInParents<SubmissionManager>(*attach);
        return isBorrowed;
    });
    for (const auto& manager : GetNode().FindAllBelow<SubmissionManager>()) {
        for (const auto& submission : manager->GetSubmissions()) {
            const auto lent = submission->GetNode().FindAllBelow<Attach>();
            attaches.insert(attaches.end(), lent.begin(), lent.end());
        }
    }
    // An attach without a remembered name could not be linked again, so detaching it here would
    // lose its target for good.
    std::erase_if(attaches, [](const auto& attach) { return !attach->HasTarget(); });
    return attaches;
}

}  // namespace Lum
