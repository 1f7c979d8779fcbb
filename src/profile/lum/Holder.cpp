/*
 * Lets a part receive what other parts lend, and send it back. Both directions go through the
 * lender's SubmissionManager, which handles all of its submissions in one go. AddSubmission is the
 * exception and copies a single submission straight into this node.
 */
#include "profile/lum/Holder.h"

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/AvatarPiece.h"
#include "profile/lum/BlendEnd.h"
#include "profile/lum/LumU.h"
#include "profile/lum/Submission.h"
#include "profile/lum/SubmissionManager.h"

namespace Lum {

ULVARO_REGISTER(Holder);

void Holder::Describe(Engine::TypeBuilder<Holder>& type) {
    type.Base<Engine::Component>();
}

bool Holder::BelongsTo(const AvatarPiece& piece) const {
    // A lent drawing may carry holders of its own. The part above such a holder is the borrower,
    // so the owner is read from the manager instead.
    const auto submission = LumU::GetComponentInParents<Submission>(*this);
    return (submission ? submission->submissionManager->avatarPiece
                       : LumU::GetComponentInParents<AvatarPiece>(*this)) == &piece;
}

void Holder::AcquireSubmissions() {
    const auto rig = LumU::GetComponentInParents<AvatarControl>(*this);
    if (!rig) {
        return;
    }
    for (const auto& submission : rig->GetNode().FindAllBelow<Submission>(Engine::Include::Inactive)) {
        // A manager with two matching submissions may be called twice; HasSubmittedTo then
        // prevents a second copy.
        if (submission->submissionManager && !submission->IsSubmitted() && submission->IsHolder(*this)) {
            submission->submissionManager->SubmitSubmissions();
        }
    }
}

void Holder::ReturnSubmissions() {
    for (const auto& submission : GetNode().FindAllBelow<Submission>(Engine::Include::Inactive)) {
        submission->submissionManager->CollectSubmissions();
    }
}

void Holder::AddSubmission(const Submission& submission) {
    if (!submission.HasSubmittedTo(*this)) {
        Engine::Node& copy = *Engine::Instantiate(submission.GetNode(), GetNode());
        // The copy is made below this node first, then given the original's place in the world.
        BlendEnd::GetWorld(submission.GetNode()).ApplyInWorld(copy);
        copy.SetActive(true);
    }
}

}  // namespace Lum
