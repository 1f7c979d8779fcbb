/*
 * Gives each stone of the neighbouring holder that has a shadow template its own copy of it, and
 * moves the copy along with the stone. A change in the holder only updates the list of stones; the
 * next frame makes the shadows still lacking and places them all. A stone that leaves is dropped
 * from the list at once, while its shadow stays behind to fade out.
 */
#include "match/board/SlotShadowSet.h"

#include <unordered_set>

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"

using Engine::Ref;

namespace {

constexpr float kFadeInTime = 0.5f;
constexpr float kFadeOutTime = 0.05f;

}  // namespace

ULVARO_REGISTER(SlotShadowSet);

void SlotShadowSet::Describe(Engine::TypeBuilder<SlotShadowSet>& type) {
    type.Field("offset", &SlotShadowSet::offset);
}

void SlotShadowSet::WhenCreated() {
    aggregate = GetNode().Parent()->FindBelow<Aggregate>();
    aggregate->AddChildrenChangeListener(this);
}

void SlotShadowSet::EachFrame() {
    // The holder is a sibling, so the long way through the world is not needed.
    const Engine::Affine holderToHere = GetNode().LocalToParent().Inverse() * aggregate->GetNode().LocalToParent();
    for (auto& [ball, shadow] : shadowed) {
        if (!shadow) {
            shadow = MakeShadow(*ball);
        }
        // With an offset of 3, a stone at (10, 20, 0) in this node's space gets its shadow at (10,
        // 17, 0).
        shadow->GetNode().SetLocalPosition(holderToHere.Point(ball->GetNode().LocalPosition()) -
                                           Engine::Vec3{0, offset, 0});
    }
}

Ref<Engine::Image> SlotShadowSet::MakeShadow(const Ball& ball) const {
    const Ref<Engine::Image> shadow = Engine::Instantiate(*ball.shadow, GetNode());
    shadow->color = ball.shadowTint;
    shadow->GetNode().SetActive(true);
    // Clear at once, so that the fade after it starts from nothing.
    shadow->FadeAlpha(0, 0);
    shadow->FadeAlpha(1, kFadeInTime);
    return shadow;
}

void SlotShadowSet::OnChildrenChange() {
    const Engine::Node& holder = aggregate->GetNode();
    std::erase_if(shadowed, [&](const Shadowed& entry) {
        const bool hasLeft = !entry.ball || entry.ball->GetNode().Parent() != &holder;
        // A stone that leaves before its first frame here has no shadow yet.
        if (hasLeft && entry.shadow) {
            entry.shadow->FadeAlpha(0, kFadeOutTime);
            Engine::Destroy(entry.shadow->GetNode(), kFadeOutTime);
        }
        return hasLeft;
    });
    // A set, so that a change costs time in proportion to the stones, not to their square.
    std::unordered_set<const Ball*> known;
    known.reserve(shadowed.size());
    for (const Shadowed& entry : shadowed) {
        known.insert(entry.ball.Get());
    }
    for (int i = 0; i < holder.ChildCount(); ++i) {
        const Ref<Ball> ball = holder.Child(i).Find<Ball>();
        // `insert` reports false for a stone already listed, which so keeps its one entry and its
        // shadow.
        if (ball && ball->shadow && known.insert(ball.Get()).second) {
            shadowed.push_back({ball, nullptr});
        }
    }
}
