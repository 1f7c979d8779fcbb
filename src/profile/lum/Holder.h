#pragma once

#include "engine/scene/Component.h"

namespace Lum {

class AvatarPiece;
class Submission;

/// A place inside a part that receives what other parts lend. Its name is its node's.
class Holder : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Holder>& type);

    /// A holder inside a submission belongs to the lender, wherever it now is.
    bool BelongsTo(const AvatarPiece& piece) const;

    /// Calls in the submissions of the rig that name this holder and lie in none.
    void AcquireSubmissions();
    /// Has every lender of something held here collect all that it has lent.
    void ReturnSubmissions();
    /// Takes a copy where the submission stands in the world, unless it holds one already.
    void AddSubmission(const Submission& submission);
};

}  // namespace Lum
