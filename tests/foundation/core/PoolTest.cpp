/*
 * Borrows nodes from a Pooler and gives them back, checking which node is lent next, what is reset
 * on the way, and when nodes that the pool did not make are destroyed. A Pool node has to be
 * spawned first, as Instantiate throws without one. The pool's child count shows how many nodes it
 * holds at that moment.
 */
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Pooler.h"
#include "support/EngineTest.h"

namespace {

using Engine::Node;
using Zezideda::Pooler;

// Sits on the child Face, not on the Token itself, so its count shows that the recycle call
// reaches components below the root.
struct ReuseCounter : Engine::Component, Pooler::IPoolObjectRecycler {
    static void Describe(Engine::TypeBuilder<ReuseCounter>&) {}
    void OnPoolerRecycle(Node&) override { ++reuses; }

    int reuses = 0;
};

ULVARO_REGISTER(ReuseCounter);

class Pools : public EngineTest {
protected:
    Pools() {
        Engine::Content().Define("token",
                                 "{name: Token, Rect: {size: [30, 40]}, children: [{name: Face, ReuseCounter: {}}]}");
    }

    static Node& Token() { return Engine::Content().Load<Node>("token"); }
};

TEST_F(Pools, ReturnedNodesAreResetAndLentAgainInTheOrderMade) {
    EXPECT_THROW(Pooler::Instantiate(Token()), std::logic_error);
    Spawn("{name: Pool, Pool: {}}");
    Node& hand = Spawn("{name: Hand, position: [5, 5, 5], rotation: 30}");
    const auto first = Pooler::Instantiate(Token(), hand);
    const auto second = Pooler::Instantiate(Token(), hand);
    ASSERT_NE(first, second);
    first->GetRect()->SetSizeDelta({1, 1});
    Pooler::Destroy(second);
    Pooler::Destroy(first);
    // If this repeated return put the node in twice, both borrowers below could get the same one.
    Pooler::Destroy(first);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(hand.ChildCount(), 0);

    // The second node came back before the first, yet the first is lent again first: the order of
    // making decides.
    EXPECT_EQ(Pooler::Instantiate(Token(), hand), first);
    EXPECT_EQ(Pooler::Instantiate(Token(), hand), second);
    EXPECT_TRUE(first->IsActiveInScene());
    EXPECT_EQ(first->GetRect()->SizeDelta(), (Engine::Vec2{30, 40}));
    EXPECT_EQ(first->LocalPosition(), Engine::Vec3{});
    EXPECT_NEAR(first->LocalAngle(), 0, 1e-3);
    EXPECT_EQ(first->FindBelow<ReuseCounter>()->reuses, 1);
}

TEST_F(Pools, PrepopulatedNodesAreUsedBeforeNewOnes) {
    Node& pool = Spawn("{name: Pool, Pool: {prepopulates: [token], multiPrepopulates: [[token, 2]]}}");
    RunFrames();
    // One from prepopulates and two from multiPrepopulates.
    EXPECT_EQ(pool.ChildCount(), 3);
    Pooler::Destroy(Pooler::Instantiate(Token()), 0.1f);
    // The delayed return leaves the node out for 0.1 s, so 3 - 1 = 2 until then.
    EXPECT_EQ(pool.ChildCount(), 2);
    RunSeconds(0.2f);
    EXPECT_EQ(pool.ChildCount(), 3);
}

TEST_F(Pools, ForeignNodesAreDestroyedOneAnInterval) {
    Node& pool = Spawn("{name: Pool, Pool: {}}");
    Pooler::Destroy(Node::Create("One"));
    Pooler::Destroy(Node::Create("Two"));
    RunSeconds(0.6f);
    // One is gone by 0.6 s and Two by 1.1 s, so a burst of returns is spread over time.
    ASSERT_EQ(pool.ChildCount(), 1);
    EXPECT_EQ(pool.Child(0).Name(), "Two");
    RunSeconds(0.5f);
    EXPECT_EQ(pool.ChildCount(), 0);
}

}  // namespace
