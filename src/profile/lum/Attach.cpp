/*
 * Keeps a node at an offset from another node, through an attach point created below the target.
 * Sync notices a changed target, rebuilds the attach point and the list of influencers, and then
 * copies the attach point's place in the world to the node. In the late part of a frame an attach
 * first syncs the attaches that move its target, farthest first, and then itself. Attaches listen
 * to one another, so that a new target anywhere in the chain rebuilds the lists that depend on it.
 */
#include "profile/lum/Attach.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/LumU.h"
#include "profile/lum/Target.h"

namespace Lum {

namespace {

constexpr std::string_view kHiddenSuffix = " (Hidden)";

}  // namespace

ULVARO_REGISTER(Attach);

void Attach::Describe(Engine::TypeBuilder<Attach>& type) {
    type.Field("attachTo", &Attach::attachTo)
        .Field("affect", &Attach::affect)
        .Field("offset", &Attach::offset)
        .Field("scaleOffset", &Attach::scaleOffset)
        .Field("target", &Attach::target)
        .Field("targetAvatarComponent", &Attach::targetAvatarComponent);
}

void Attach::AttachTo(Engine::Node& node) {
    if (&node == &GetNode()) {
        throw std::invalid_argument("Cannot attach to own transform");
    }
    attachTo = node;
    Sync();
}

void Attach::AttachTo(Engine::Ref<Target> anchor) {
    if (anchor) {
        AttachTo(anchor->GetNode());
    }
}

void Attach::Detach() {
    attachTo = nullptr;
    Sync();
}

void Attach::Sync() {
    // Comparing with the target last handled also catches an attachTo that was set through its
    // described field and not by AttachTo.
    if (attachTo != lAttachTo) {
        OnChangeAttachTo();
    }
    if (attachTo && attachable) {
        BlendEnd::GetWorld(*attachable).ApplyInWorld(GetNode(), affect);
        // Spares this attach its own late update when a follower has already synced it in this
        // frame.
        syncedForFrame = true;
    }
}

std::vector<Engine::Ref<Attach>> Attach::GetInfluencingAttaches() {
    std::vector<Engine::Ref<Attach>> chain;
    AppendChain(chain, {});
    return chain;
}

void Attach::WhenDestroyed() {
    Engine::Destroy(attachable);
}

void Attach::WhenParentChanged() {
    CheckAttachmentValidity();
    UpdateInfluencerList();
    TriggerInfluencerChangeListeners();
}

void Attach::OnChangeAttachTo() {
    // Noted before the checks below, which may throw, so that the next Sync does not take the same
    // target for a new one.
    lAttachTo = attachTo;
    Engine::DestroyNow(attachable);
    if (!attachTo) {
        RemoveHiddenName();
        return;
    }
    DeclareAttached();
    // Checked first, so that a ring of attaches has no attach point to chase.
    CheckAttachmentValidity();
    PlaceAttachPoint();
    CheckAttachPath();
    UpdateInfluencerList();
    TriggerInfluencerChangeListeners();
}

void Attach::PlaceAttachPoint() {
    attachable = Engine::Node::Create(Name() + "_attach_point", attachTo);
    // The offset is worked out once, here; afterwards the attach point follows as a child of the
    // target, so a later change of offset shows only when the target changes.
    const BlendEnd base = BlendEnd::GetWorld(*attachTo);
    (scaleOffset ? base.AddInWorld(offset) : base.Add(offset)).ApplyInWorld(*attachable, affect);
}

void Attach::SyncWithInfluencers() {
    if (syncedForFrame) {
        return;
    }
    // By index, because a member that finds its target changed has the list rebuilt.
    for (std::size_t i = 0; i < influencers.size(); ++i) {
        if (!influencers[i]) {
            UpdateInfluencerList();
            return;
        }
        influencers[i]->Sync();
    }
}

// The path is passed by value, so each branch has its own, and two branches may pass through the
// same attach without being taken for a ring. An attach met again on its own path is added once
// more before the walk stops.
void Attach::AppendChain(std::vector<Engine::Ref<Attach>>& chain, std::vector<const Attach*> walked) {
    if (!attachTo) {
        return;
    }
    chain.emplace_back(this);
    if (std::ranges::find(walked, this) == walked.end()) {
        walked.push_back(this);
        for (const auto& mover : LumU::GetComponentsInParents<Attach>(*attachTo)) {
            mover->AppendChain(chain, walked);
        }
    }
}

void Attach::UpdateInfluencerList() {
    for (const auto& former : influencers) {
        if (former) {
            former->RemoveInfluencerChangeListener(this);
        }
    }
    influencers = GetInfluencingAttaches();
    // The chain runs from this attach outwards: if A follows B and B follows C's node, it is A, B,
    // C. Reversed, it lets C move first and A last.
    std::ranges::reverse(influencers);
    for (const auto& member : influencers) {
        member->AddInfluencerChangeListener(this);
    }
}

void Attach::TriggerInfluencerChangeListeners() const {
    listeners.Trigger(&InfluencerChangeListener::OnInfluencerChange);
}

void Attach::CheckAttachmentValidity() {
    // The walk starts here, so a second entry means that it came back. If A follows B and B
    // follows A, the chain of A is A, B, A.
    if (std::ranges::count(GetInfluencingAttaches(), Engine::Ref(this)) > 1) {
        throw std::logic_error(Engine::Format("Circular reference in attach {} (Lum::Attach)", Name()));
    }
}

void Attach::CheckAttachPath() {
    const auto anchor = attachTo->Find<Target>();
    const auto part = anchor ? anchor->GetAvatarComponent() : nullptr;
    // A target outside any part clears both names, and the owning piece then leaves this attach
    // alone when it embeds or separates.
    target = part ? anchor->Name() : "";
    targetAvatarComponent = part ? part->Space() : "";
}

void Attach::DeclareAttached() {
    // Both enabling and a new target lead here, so the suffix is tested for to keep it from being
    // added twice.
    if (attachTo && LumU::GetComponentInParents<BlendBones>(*this) && !Name().ends_with(kHiddenSuffix)) {
        GetNode().SetName(Name() + std::string(kHiddenSuffix));
    }
}

void Attach::RemoveHiddenName() {
    GetNode().SetName(LumU::Without(Name(), kHiddenSuffix));
}

}  // namespace Lum
