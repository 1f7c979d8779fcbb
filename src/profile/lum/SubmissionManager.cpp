/*
 * Keeps a part's lendable drawings and sends them out or calls them in. Children become
 * submissions when the manager is created and whenever its children change. SubmitSubmissions
 * works on what is in store, while CollectSubmissions searches the whole rig, as lent drawings no
 * longer lie below this node.
 */
#include "profile/lum/SubmissionManager.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/Holder.h"
#include "profile/lum/LumU.h"
#include "profile/lum/Submission.h"

namespace Lum {

ULVARO_REGISTER(SubmissionManager);

void SubmissionManager::Describe(Engine::TypeBuilder<SubmissionManager>& type) {
    type.Base<Engine::Component>();
}

std::vector<Engine::Ref<Submission>> SubmissionManager::GetSubmissions() const {
    const auto rig = avatarPiece ? avatarPiece->GetAvatarControl() : nullptr;
    if (!rig) {
        return {};
    }
    auto submissions = rig->GetNode().FindAllBelow<Submission>(Engine::Include::Inactive);
    // Other parts' submissions are on the same rig, so the manager reference tells them apart.
    std::erase_if(submissions, [this](const auto& each) { return each->submissionManager != this; });
    return submissions;
}

Engine::Ref<Submission> SubmissionManager::GetChildSubmission(std::string_view name) const {
    const auto stored = Stored();
    const auto found = std::ranges::find(stored, name, &Submission::Name);
    return found != stored.end() ? *found : nullptr;
}

std::vector<Engine::Ref<Holder>> SubmissionManager::GetHoldersFor(const Submission& submission) const {
    std::vector<Engine::Ref<Holder>> holders;
    for (const auto& [holderName, space] : submission.Addresses()) {
        // The part must be on a rig by now. Spaces that no part fills are passed over.
        if (const auto part = avatarPiece->GetAvatarControl()->GetAvatarComponent(space)) {
            const auto found = part->GetHolders(holderName);
            // Holders follow the order of the addresses, which decides where a singular submission
            // goes.
            holders.insert(holders.end(), found.begin(), found.end());
        }
    }
    return holders;
}

void SubmissionManager::CollectSubmissions() {
    // The list is a separate vector, so Collect may move and discard nodes during the loop.
    for (const auto& submission : GetSubmissions()) {
        submission->Collect();
    }
}

void SubmissionManager::SubmitSubmissions() {
    for (const auto& submission : Stored()) {
        submission->SubmitTo(GetHoldersFor(*submission));
    }
}

void SubmissionManager::WhenCreated() {
    WhenParentChanged();
    AdoptChildren();
}

void SubmissionManager::WhenParentChanged() {
    // Looked up again on each move, so the manager follows its node to another part.
    avatarPiece = LumU::GetComponentInParents<AvatarComponent>(*this);
}

void SubmissionManager::AdoptChildren() {
    for (const auto& child : GetNode().Children()) {
        if (!child->Find<Submission>()) {
            // Only a child that is not yet a submission is hidden here; others keep their state.
            child->SetActive(false);
            child->Add<Submission>();
        }
    }
    // Runs after the loop above so that new submissions get their manager too.
    for (const auto& submission : Stored()) {
        submission->submissionManager = this;
    }
}

std::vector<Engine::Ref<Submission>> SubmissionManager::Stored() const {
    // Inactive nodes have to be included, since drawings in store are switched off.
    return GetNode().FindAllBelow<Submission>(Engine::Include::Inactive);
}

}  // namespace Lum
