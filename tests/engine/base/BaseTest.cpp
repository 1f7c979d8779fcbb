/*
 * Checks the small building blocks the engine rests on: listener lists, signals, random draws,
 * curves and rounding. The tests on listeners change the list or destroy an owner while it is in
 * use, and those on random numbers compare sequences drawn from the same seed.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/base/Random.h"
#include "engine/base/Signal.h"
#include "engine/math/Curve.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using testing::ElementsAre;

using Basics = EngineTest;

TEST_F(Basics, ListenersRunOverACopyAndForgetTheDestroyed) {
    struct Ear : Tracked {
        int heard = 0;
    };
    Ear first;
    Ear removed;
    Ear late;
    auto doomed = std::make_unique<Ear>();
    Listeners<Ear> ears;
    // The first ear is added twice but is told once, so a duplicate is ignored.
    for (Ear* ear : {&first, &first, &removed, doomed.get()}) {
        ears.Add(ear);
    }
    int told = 0;
    // The first call already removes one ear, adds another and destroys a third. The removed ear
    // is still told, as the round runs over a copy; the late one is not, and the destroyed one is
    // skipped. That makes two calls in all.
    ears.Trigger([&](Ear& ear) {
        ++ear.heard;
        ++told;
        ears.Remove(removed);
        ears.Add(late);
        doomed.reset();
    });
    EXPECT_THAT((std::array{first.heard, removed.heard, late.heard, told}), ElementsAre(1, 1, 0, 2));
}

TEST_F(Basics, AClosureEndsWithItsOwnerAndMayRemoveItself) {
    Signal<int> signal;
    std::vector<int> heard;
    Tracked lasting;
    auto brief = std::make_unique<Tracked>();
    // The closure reads the connection by reference because Add returns it only after the closure
    // is made. It also uses its captures after removing itself, so they must outlive the removal.
    Connection once = signal.Add(lasting, [&](int value) {
        signal.Remove(once);
        heard.push_back(value);
    });
    signal.Add(*brief, [&](int value) { heard.push_back(-value); });
    signal.Trigger(1);
    signal.Trigger(2);
    brief.reset();
    signal.Trigger(3);
    // The first trigger reaches both closures, the second just the one owned by brief, and the
    // third none, as that owner is gone.
    EXPECT_THAT(heard, ElementsAre(1, -1, -2));
}

TEST_F(Basics, IntegerDrawsExcludeTheTopAndRepeatWithTheSeed) {
    const auto draws = [] {
        Random::Seed(7);
        std::vector<int> drawn(100);
        std::ranges::generate(drawn, [] { return Random::Integer(-1, 2); });
        return drawn;
    };
    const std::vector<int> drawn = draws();
    EXPECT_THAT(std::set(drawn.begin(), drawn.end()), ElementsAre(-1, 0, 1));
    EXPECT_EQ(draws(), drawn);
    // An empty range gives its lower bound instead of failing.
    EXPECT_EQ(Random::Integer(5, 5), 5);
}

TEST_F(Basics, DrawsMadeAsideLeaveTheLaterDrawsAsTheyWere) {
    Random::Seed(11);
    Random::Integer(0, 100);
    const int expected = Random::Integer(0, 1000000);
    Random::Seed(11);
    Random::Integer(0, 100);
    {
        // Draws inside this scope start from the source's current state, and leaving the scope
        // restores it. The two draws made here therefore do not shift the one checked after it.
        const Random::Aside aside;
        const int first = Random::Integer(0, 1000000);
        Random::Real();
        EXPECT_EQ(first, expected);  // Drawn from where the source was.
    }
    EXPECT_EQ(Random::Integer(0, 1000000), expected);
}

TEST_F(Basics, ACurveFollowsItsTangentsAndHoldsItsEnds) {
    const Curve easeIn = Curve::Named("ease_in");
    // Halfway the eased value is 0.5 squared, 0.25; times before 0 and after 1 give the end
    // values.
    EXPECT_THAT((std::array{easeIn.Evaluate(-1), easeIn.Evaluate(0.5f), easeIn.Evaluate(2)}), ElementsAre(0, 0.25f, 1));
}

TEST_F(Basics, HalvesRoundToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_THAT((std::array{RoundToInt(2.5), RoundToInt(3.5), RoundToInt(-0.5)}), ElementsAre(2, 4, 0));
}

}  // namespace
