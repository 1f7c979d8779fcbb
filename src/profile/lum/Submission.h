#pragma once

#include <span>
#include <vector>

#include "engine/scene/Component.h"

namespace Lum {

class Holder;
class SubmissionManager;

/// A drawing that one part lends to another, as earrings are lent to the ears of a face. It is stored inactive below
/// its manager until a holder that it names is on the rig.
class Submission : public Engine::Component {
public:
    /// A holder's name, and the space of the part that it lies in.
    struct Address {
        static void Describe(Engine::TypeBuilder<Address>& type);
        bool operator==(const Address&) const = default;

        std::string holderName;
        std::string holderAvatarComponent;
    };

    static void Describe(Engine::TypeBuilder<Submission>& type);

    const std::vector<Address>& Addresses() const { return addresses; }
    bool IsHolder(const Holder& holder) const;
    bool HasSubmittedTo(const Holder& holder) const;
    bool IsSubmitted() const;

    /// A singular submission moves to the first holder, keeping its place in the world. Of any other, each holder gets
    /// one copy, placed in the holder as the original is in its manager.
    void SubmitTo(std::span<const Engine::Ref<Holder>> holders);
    /// Goes back into store. A copy is destroyed instead, and leaves its addresses to the original.
    void Collect();

    Engine::Ref<SubmissionManager> submissionManager;

private:
    void WhenCreated() override { GetHolderPath(); }
    void WhenParentChanged() override { GetHolderPath(); }

    /// Takes the holder that it lies in, if any, as its only address.
    void GetHolderPath();

    bool singular = false;
    std::vector<Address> addresses;
};

}  // namespace Lum
