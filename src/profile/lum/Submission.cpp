/*
 * Moves or copies a lent drawing into holders and brings it back. The manager finds the holders
 * and calls SubmitTo; Collect later tells an original from a copy by what is in store under the
 * same name. Whenever a submission lands in a holder, it records that holder as its address.
 */
#include "profile/lum/Submission.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/Holder.h"
#include "profile/lum/LumU.h"
#include "profile/lum/SubmissionManager.h"

namespace Lum {

ULVARO_REGISTER(Submission);

void Submission::Address::Describe(Engine::TypeBuilder<Address>& type) {
    type.Field("holderName", &Address::holderName).Field("holderAvatarComponent", &Address::holderAvatarComponent);
}

void Submission::Describe(Engine::TypeBuilder<Submission>& type) {
    type.Field("submissionManager", &Submission::submissionManager)
        .Field("singular", &Submission::singular)
        .Field("addresses", &Submission::addresses);
}

bool Submission::IsHolder(const Holder& holder) const {
    const auto part = LumU::GetComponentInParents<AvatarComponent>(holder);
    // Name and space must both match, and unlike a lookup in RenderIndexSet, case counts.
    return part && std::ranges::find(addresses, Address{holder.Name(), part->Space()}) != addresses.end();
}

bool Submission::HasSubmittedTo(const Holder& holder) const {
    return std::ranges::any_of(
        holder.GetNode().FindAllBelow<Submission>(Engine::Include::Inactive),
        [this](const auto& held) { return held->Name() == Name() && held->submissionManager == submissionManager; });
}

bool Submission::IsSubmitted() const {
    const auto parent = GetNode().Parent();
    // Looks at the direct parent alone; a holder further up does not count.
    return parent && parent->Find<Holder>();
}

void Submission::SubmitTo(std::span<const Engine::Ref<Holder>> holders) {
    for (const auto& holder : holders) {
        // Holders after the first are ignored, because there is just one drawing to place.
        if (singular) {
            GetNode().SetParent(holder->GetNode(), Engine::Keep::World);
            GetNode().SetActive(true);
            return;
        }
        if (!HasSubmittedTo(*holder)) {
            Engine::Instantiate(GetNode(), holder->GetNode())->SetActive(true);
        }
    }
}

void Submission::Collect() {
    // Nothing in store means that this is the original, out on loan. If this is itself the one in
    // store, neither branch applies and it stays as it is.
    const auto stored = submissionManager->GetChildSubmission(Name());
    if (!stored) {
        GetNode().SetParent(submissionManager->GetNode(), Engine::Keep::World);
        GetNode().SetActive(false);
    } else if (stored != this) {
        // Must come before the copy is discarded, or the holder it was found in would be
        // forgotten.
        for (const Address& address : addresses) {
            if (std::ranges::find(stored->addresses, address) == stored->addresses.end()) {
                stored->addresses.push_back(address);
            }
        }
        LumU::Discard(GetNode());
    }
}

void Submission::GetHolderPath() {
    const auto part = LumU::GetComponentInParents<AvatarComponent>(*this);
    // Outside a holder the addresses stay untouched, so a drawing put back in store still knows
    // where to go.
    if (part && IsSubmitted()) {
        addresses = {{GetNode().Parent()->Name(), part->Space()}};
    }
}

}  // namespace Lum
