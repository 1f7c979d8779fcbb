/*
 * Exercises small helpers for text, numbers, ranges, rectangles, scene paths, level scaling and
 * conditions. Nearly all are called with literal values and compared with exact results, chosen
 * around edge cases such as missing markers, reversed bounds and invalid bytes. The tests on scene
 * paths also build nodes, because those helpers search the running scene.
 */
#include <gmock/gmock.h>

#include "engine/base/Device.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Attributes.h"
#include "foundation/core/GeneratedValue.h"
#include "foundation/core/Geometry.h"
#include "foundation/core/Numbers.h"
#include "foundation/core/SceneHelpers.h"
#include "foundation/core/ScenePath.h"
#include "foundation/core/Texts.h"
#include "foundation/core/ValueCondition.h"
#include "foundation/core/ValueScaler.h"
#include "support/EngineTest.h"

namespace {

using namespace Core;
using Engine::Area;
using testing::ElementsAre;
using Helpers = EngineTest;

TEST_F(Helpers, TextsAreCutAtMarkers) {
    EXPECT_EQ(From("a/b/c", "/"), "b/c");
    EXPECT_EQ(FromLast("a/b/c", "/", true), "/c");
    // With no marker in it, the text comes back whole instead of empty.
    EXPECT_EQ(From("abc", "/"), "abc");
    EXPECT_EQ(To("ab/c", "/", 2), "ab/c");
    EXPECT_EQ(ToLast("a-b-c", "-"), "a-b");
    // Adjacent separators enclose an empty piece, which is kept.
    EXPECT_THAT(Split("a::::b", "::"), ElementsAre("a", "", "b"));
    EXPECT_EQ(Concatenate({"", "b", "c"}, ", "), ", b, c");
    // Only the first colon separates name from value, so values may contain colons.
    EXPECT_THAT(ShowWhenAttribute({"a:b:c", ""}).values, ElementsAre(testing::Pair("a", "b:c")));
}

TEST_F(Helpers, LetterCaseWorksInAnyScript) {
    EXPECT_EQ(ToTitle("élanÉlevéAB"), "Élan Élevé A B");
    EXPECT_EQ(PascalToSnake("PascalCase"), "_pascal_case");
    // A byte that is not valid UTF-8 is passed through unchanged.
    EXPECT_EQ(TitleToSnake("Новая Игра \xFF"), "новая_игра_\xFF");
    EXPECT_TRUE(IsAlphabetic("3 石"));
    EXPECT_FALSE(IsAlphabetic("3 + 4\xFF"));
}

TEST_F(Helpers, NumbersAreWrittenAndReadInTheDevicesLanguage) {
    EXPECT_EQ(Comma(1234567), "1,234,567");
    EXPECT_EQ(Comma(-123), "-123");
    // The texts "2" and "4" are joined: halves are rounded to the even neighbour, so 2.5 goes down
    // and 3.5 up.
    EXPECT_EQ(Translate::Get(2.5f) + Translate::Get(3.5), "24");
    for (const char* number : {"125", " -3.5 ", "1,000", ".5"}) {
        EXPECT_TRUE(IsNumeric(number)) << number;
    }
    for (const char* other : {"", " ", "-", "1.2.3", "3 pits", "Infinity"}) {
        EXPECT_FALSE(IsNumeric(other)) << other;
    }
    Engine::Shared<Engine::Device>().language = "Spanish";
    // Spanish groups digits with a dot, so the language is looked up at the call.
    EXPECT_EQ(Comma(-12345), "-12.345");
}

TEST_F(Helpers, RangesMayComeInEitherOrder) {
    EXPECT_EQ(Cycle(-1, 6), 5);
    // An empty list has nothing to wrap around, so the index is returned as it came.
    EXPECT_EQ(Cycle(4, std::vector<int>{}), 4);
    EXPECT_EQ(Clamp(12, 10, 0), 10);
    EXPECT_TRUE(IsIntersecting({10, 0}, {2, 3}));
    // Ranges that merely touch at an end count as intersecting.
    EXPECT_TRUE(IsIntersecting({0, 1}, {1, 2}));
    EXPECT_FALSE(IsIntersecting({0, 1}, {2, 3}));
}

TEST_F(Helpers, RectanglesAreCutByFractionsAndDistances) {
    const Area rect{{10, 20}, {110, 220}};
    // The area is 100 by 200. The 0.25 is a fraction, 50 of 200, and moves the lower edge from 20
    // to 70; the 30 is a distance and moves the upper one from 220 to 190.
    EXPECT_EQ(ClipV(rect, 0.25f, 30), (Area{{10, 70}, {110, 190}}));
    EXPECT_EQ(ClipH(rect, 5, 0.5f), (Area{{15, 20}, {60, 220}}));
    EXPECT_EQ(SubV(rect, 40, 0.5f), (Area{{10, 80}, {110, 120}}));
    // The offset is taken from the right edge: 110 - 5 = 105, and 40 less is 65.
    EXPECT_EQ(SubHMax(rect, 40, 5), (Area{{65, 20}, {105, 220}}));
    EXPECT_EQ(GetEnclosingRect({rect, {{50, -5}, {300, 0}}}), (Area{{10, -5}, {300, 220}}));
}

TEST_F(Helpers, ScenePathsTellNamesakesApart) {
    Engine::Node& list = Spawn("{name: List, Rect: {}, children: [{name: Title}]}");
    Engine::Node::Create("Item", list);
    auto& rect = Engine::Node::Create("Item", list).Add<Engine::Rect>();
    // The part after the bar tells the two Items apart, and the part after the dash names the
    // component.
    EXPECT_EQ(GetScenePath(rect), "List/Item|<2-Rect");
    EXPECT_EQ(GetByScenePath("List/Item|<2-Rect"), &rect);
    EXPECT_EQ(GetByScenePath("List/Title"), &list.Child(0));
    // These find nothing for different reasons: two children share the bare name, there is no such
    // namesake, Title has no Rect, and no root is called Nowhere.
    for (const char* path : {"List/Item", "List/Item|<9", "List/Title-Rect", "Nowhere/Title"}) {
        EXPECT_FALSE(GetByScenePath(path)) << path;
    }
    EXPECT_THROW(GetByScenePath(""), std::invalid_argument);
    EXPECT_EQ(GetComponentsInParents<Engine::Rect>(rect).size(), 2U);
    // The search includes the node it starts from but not the limit given, so the Rect of List
    // drops out.
    EXPECT_EQ(GetComponentsInParents<Engine::Rect>(rect, list).size(), 1U);
}

TEST_F(Helpers, ScalersGrowWithTheLevel) {
    MathValueScaler math;
    math.baseValue = 10;
    math.additivePerLevel = 5;
    EXPECT_EQ(math.ScaleTo(0), 10);
    // A level of 3.5 counts as 4: 10 + 5 * 4 = 30.
    EXPECT_EQ(math.ScaleTo(3.5f), 30);
    EXPECT_EQ(MathValueScaler::ScaleTo(2, 2, 1, 3, 2), 508);
    const auto line = Engine::Curve::Named("linear");
    // Level 5 of 10 is halfway from 20 to 100; a level beyond 10 stays at 100.
    EXPECT_FLOAT_EQ(CurveValueScaler::ScaleTo(5, 20, line, 100, 10), 60);
    EXPECT_FLOAT_EQ(CurveValueScaler::ScaleTo(12, 20, line, 100, 10), 100);
}

TEST_F(Helpers, ConditionsAndRandomAmountsIncludeBothEnds) {
    IntValueCondition condition;
    condition.value = 5;
    condition.maxValue = 10;
    const IntGeneratedValue amount{{GeneratedValue::Type::Random}, 0, 3, 4};
    std::set<int> amounts;
    for (int value = 0; value < 20; ++value) {
        condition.type = ValueCondition::Type::Between;
        EXPECT_EQ(condition.IsValid(value), value >= 5 && value <= 10);
        condition.type = ValueCondition::Type::NotBetween;
        EXPECT_EQ(condition.IsValid(value), value < 5 || value > 10);
        // Twenty draws are taken so that both 3 and 4 turn up; with even odds, missing one has a
        // chance of about two in a million.
        amounts.insert(amount.GetValue());
    }
    EXPECT_THAT(amounts, ElementsAre(3, 4));
}

}  // namespace
