/*
 * Pins down how the collection helpers treat duplicates, missing items, empty input and ties. Most
 * checks compare a small literal list with the exact result, order included where it matters.
 * Random helpers are checked by what they may return, or by counting many draws.
 */
#include "foundation/core/Collections.h"

#include <gmock/gmock.h>

#include "foundation/core/DebugText.h"
#include "foundation/core/Dictum.h"
#include "foundation/core/Extrema.h"
#include "foundation/core/MultiDictionary.h"
#include "foundation/core/Probability.h"
#include "foundation/core/RandomChoice.h"
#include "support/EngineTest.h"

namespace {

using namespace Core;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Ints = std::vector<int>;
using Collections = EngineTest;

TEST_F(Collections, TheTwoFamiliesTreatDuplicatesDifferently) {
    const Ints list{1, 1, 2};
    // Here the union simply joins the lists, while the other family adds only what is not yet
    // present. Excluding differs too: the first family also reduces the repeated 1 to one, and the
    // second keeps both.
    EXPECT_THAT(Core::Union(list, {2, 3}), ElementsAre(1, 1, 2, 2, 3));
    EXPECT_THAT(U::Union(list, {2, 3, 3}), ElementsAre(1, 1, 2, 3));
    EXPECT_THAT(Core::Exclude(list, {2}), ElementsAre(1));
    EXPECT_THAT(U::Exclude(list, {2}), ElementsAre(1, 1));
    EXPECT_THAT(Intersect(list, {1}), ElementsAre(1, 1));
}

TEST_F(Collections, NeighboursEndAtTheEnds) {
    const Ints list{4, 5};
    // A missing item counts as standing before the list, so the element after it is the first.
    // Past either end there is no wrapping, only an exception.
    EXPECT_EQ(GetElementAfter(list, 9), 4);
    EXPECT_EQ(GetElementBefore(list, 5), 4);
    EXPECT_THROW(GetElementAfter(list, 5), std::out_of_range);
    EXPECT_THROW(GetElementBefore(list, 4), std::out_of_range);
    EXPECT_THROW(LastElement(Ints{}), std::out_of_range);
}

TEST_F(Collections, ExtremeSearchesKeepTheEarliestAndFallBackToTheLast) {
    const std::identity own;
    const Ints tiers{0, 10, 20};
    EXPECT_EQ(MaxOf(Ints{3, 5, 5}, own).index, 1);
    EXPECT_EQ(MinOf(Ints{7, 2, 2}, own).index, 1);
    EXPECT_EQ(BaseOf(tiers, own, 15).item, 10);
    EXPECT_EQ(BaseOf(tiers, own, 20).item, 20);
    // No tier lies at or below -5, so the search falls back to the last item, not the first.
    // Callers that need a floor must check for this themselves.
    EXPECT_EQ(BaseOf(tiers, own, -5).item, 20);
    EXPECT_EQ(CeilOf(tiers, own, 5).value, 10);
    EXPECT_EQ(ClosestExtremeOf(Ints{-1, 5, -2, 3}, own, own).index, 3);
}

TEST_F(Collections, RandomPicksRespectRepeatsAndExclusions) {
    Ints list{1, 2, 2, 3};
    // Without repeats the picks are distinct by value: five are asked for, but the list holds only
    // three different numbers.
    EXPECT_THAT(Random(list, 5, false), UnorderedElementsAre(1, 2, 3));
    EXPECT_EQ(Random(list, 5, true).size(), 5U);
    EXPECT_EQ(Random(list, Ints{1, 2}), 3);
    // With everything excluded the result is a default value, which for int cannot be told from a
    // real 0.
    EXPECT_EQ(Random(Ints{2, 2}, 2), 0);
    Shuffle(list);
    EXPECT_THAT(list, UnorderedElementsAre(1, 2, 2, 3));
    EXPECT_THAT(RandomString(200), testing::MatchesRegex("[0-9A-Za-z]{200}"));
}

TEST_F(Collections, WeightedDrawsFollowTheirWeights) {
    // Each key opens a block that lasts to the next: widths 1 and 2 at equal density, so a third
    // of the draws, 2000 of 6000, fall in the first.
    const Engine::Curve blocks{{{0, 1}, {1, 1}, {3, 0}}};
    // Parentheses give three zeros; braces would give a single 3.
    Ints drawn(3);
    int inFirstBlock = 0;
    for (int i = 0; i < 6000; ++i) {
        ++drawn[RandomProbability::GetRandomProbable<std::size_t>({{0, 1}, {1, 0}, {2, 3}})];
        inFirstBlock += RandomProbability::RandomFromDensityBlocks(blocks) < 1;
    }
    // Weight 1 out of 4 gives 1500. The margin of 150 is more than four standard deviations, about
    // 34 here and 37 for the blocks.
    EXPECT_NEAR(drawn[0], 1500, 150);
    EXPECT_EQ(drawn[1], 0);
    EXPECT_NEAR(inFirstBlock, 2000, 150);
    // When no weight is positive the first entry is returned instead of an error.
    EXPECT_EQ(RandomProbability::GetRandomProbable<int>({{8, 0}, {9, 0}}), 8);
}

TEST_F(Collections, AMultiDictionaryDropsKeysThatEmpty) {
    MultiDictionary<char, int> dictionary;
    dictionary.AddTo('a', 1);
    dictionary.AddTo('b', Ints{1, 2, 1});
    dictionary.AddUniqueTo('b', 2);
    dictionary.AddTo('c', Ints{});
    // Pairs are counted across keys: a1, b1, b2, b1, so index 2 is b2 and index 4 is past the end,
    // which gives a default pair. The empty list under c adds nothing.
    EXPECT_EQ(dictionary.GetPairAt(2), (Pair<char, int>{'b', 2}));
    EXPECT_EQ(dictionary.GetPairAt(4), (Pair<char, int>{}));
    dictionary.RemoveFromAll(1);
    EXPECT_THAT(dictionary.Keys(), ElementsAre('b'));
    // Only the first 1 under each key is removed, so b keeps its second one, while a is left empty
    // and disappears.
    EXPECT_THAT(dictionary['b'], ElementsAre(2, 1));
    EXPECT_THROW(dictionary['a'], std::out_of_range);
    // The 2 is an index, not a value: b now holds two items, so the last index is 1.
    EXPECT_THROW(dictionary.RemoveFromAt('b', 2), std::out_of_range);
}

TEST_F(Collections, ADictumMovesAKeyThatIsSetAgainToTheEnd) {
    Dictum<char, int> dictum;
    dictum.Add('a', 1);
    dictum.Add('b', 2);
    dictum.Add('a', 3);
    EXPECT_THAT(dictum.Values(), ElementsAre(2, 3));
    EXPECT_EQ(dictum['a'], 3);
    EXPECT_THROW(dictum.Remove('c'), std::out_of_range);
}

TEST_F(Collections, ObjectsAreCastAndPrinted) {
    const std::vector<Engine::Ref<Engine::Object>> objects{Engine::Node::Create("Pit"), nullptr};
    // A null reference passes the cast as null; an object of the wrong type makes it throw.
    EXPECT_EQ(PrintVal(CastArray<Engine::Ref<Engine::Node>>(objects)), "[Pit,null]");
    EXPECT_THROW(CastArray<Engine::Ref<Engine::Component>>(objects), std::bad_cast);
    EXPECT_EQ(PrintVal(std::vector<Ints>{Count(3, 1), {}}), "[[1,2,3],[]]");
}

}  // namespace
