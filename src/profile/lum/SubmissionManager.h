#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Lum {

class AvatarPiece;
class Holder;
class Submission;

/// The store of what a part lends to other parts. Each of its children is a submission.
class SubmissionManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SubmissionManager>& type);

    /// Its submissions anywhere on the rig, stored or lent out, copies too.
    std::vector<Engine::Ref<Submission>> GetSubmissions() const;
    /// The stored submission of this name.
    Engine::Ref<Submission> GetChildSubmission(std::string_view name) const;
    std::vector<Engine::Ref<Holder>> GetHoldersFor(const Submission& submission) const;

    void CollectSubmissions();
    void SubmitSubmissions();

    Engine::Ref<AvatarPiece> avatarPiece;

private:
    void WhenCreated() override;
    void WhenParentChanged() override;
    void WhenChildrenChanged() override { AdoptChildren(); }

    void AdoptChildren();
    std::vector<Engine::Ref<Submission>> Stored() const;
};

}  // namespace Lum
