/*
 * Checks how content text becomes assets and nodes, using a small asset type and a component
 * declared here. Both describe their fields and are registered, which lets the text refer to them
 * by class name; the fixture then defines a fruit file and a stall template for the tests to load.
 * From there the tests follow references, overrides, copies and actions, and finally compare the
 * errors of bad content word for word, with file and line.
 */
#include <gmock/gmock.h>

#include "engine/base/Format.h"
#include "engine/math/Color.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/Rect.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

// The values are separate bits, as they are described as flags and may be combined, so Sweet |
// Sour is 3.
enum class Taste { Sweet = 1, Sour = 2 };

void Describe(EnumBuilder<Taste>& type) {
    type.Flags().Value("Sweet", Taste::Sweet).Value("Sour", Taste::Sour);
}

struct Fruit : Asset {
    static void Describe(TypeBuilder<Fruit>& type) {
        type.Field("taste", &Fruit::taste)
            .Field("color", &Fruit::color)
            .Field("pips", &Fruit::pips)
            .Field("goesWith", &Fruit::goesWith)
            .Field("ripeness", &Fruit::ripeness, AboveZero{});
    }

    // Runs once the fields are filled. An exception thrown here reaches the caller as a content
    // error that names the field holding the fruit.
    void WhenLoaded() override {
        if (pips < 0) {
            throw std::invalid_argument("too few pips");
        }
        // Copies the partner's number as it stands at this moment, so a test can tell whether the
        // partner's fields were filled before this hook ran.
        partnerPips = goesWith ? goesWith->pips : 0;
    }

    Taste taste = Taste::Sweet;
    Color color;
    int pips = 0;
    Ref<Fruit> goesWith;
    float ripeness = 1;
    // Left out of Describe, so content cannot set it.
    int partnerPips = 0;
};

struct Basket : Component {
    static void Describe(TypeBuilder<Basket>& type) {
        type.Field("fruits", &Basket::fruits)
            .Field("next", &Basket::next)
            .Field("weight", &Basket::weight)
            .Field("rows", &Basket::rows, AtLeast{1})
            .Field("picks", &Basket::picks, Transient{})
            .Field("onPick", &Basket::onPick)
            .Method("Weigh", &Basket::Weigh)
            .Method("Link", &Basket::Link);
    }

    void Weigh(int added) { weight += added; }
    void Link(Basket& other) { next = other; }

    std::vector<Ref<Fruit>> fruits;
    Ref<Basket> next;
    int weight = 0;
    int rows = 1;
    int picks = 0;
    ActionList onPick;
};

// Registering makes the class known by name, as the texts below need it.
ULVARO_REGISTER(Fruit);
ULVARO_REGISTER(Basket);

struct ContentFiles : EngineTest {
    ContentFiles() {
        // Fields beside "assets" are the head that the assets share: lime takes its 4 pips from
        // there, while plum overrides them with 1. The two refer to each other.
        Content().Define("data/fruits", R"(
type: Fruit
pips: 4
assets:
  lime: {taste: Sweet | Sour, color: "#00FF0080", goesWith: data/fruits/plum}
  plum: {pips: 1, goesWith: data/fruits/lime})");
        // The action targets Front by name and adds 5 to its weight of 2, which the test of copies
        // counts on.
        Content().Define("templates/stall", R"(
name: Stall
Basket: {next: Front, weight: 1, onPick: [{target: Front, call: Basket.Weigh, argument: 5}]}
children:
  - {name: Front, Basket: {fruits: [data/fruits/lime, {pips: 9}], weight: 2}})");
    }
};

TEST_F(ContentFiles, AssetsShareTheirFilesHeadAndMayReferInARing) {
    const auto& lime = Content().Load<Fruit>("data/fruits/lime");
    EXPECT_EQ(lime.Name(), "lime");
    EXPECT_EQ(Value::Of(lime.taste).ToText(), "Sweet|Sour");
    EXPECT_NEAR(lime.color.a, 0.5f, 0.01f);
    EXPECT_EQ(lime.goesWith->goesWith, &lime);
    // In a ring neither fruit can be finished before the other. Both hooks saw the partner's real
    // pips, 1 and 4, so the fields of both were filled before either hook ran.
    EXPECT_EQ(lime.partnerPips, 1);
    EXPECT_EQ(lime.goesWith->partnerPips, 4);
}

TEST_F(ContentFiles, OverridesMergeIntoANestedTemplate) {
    Spawn(R"(
children:
  - name: Mine
    template: templates/stall
    Basket#2: {next: "Front@Basket"}
    override:
      Front: {scale: 2, Basket: {weight: 7, next: ~/Other}}
  - {name: Other, Basket: {next: //Mine@Basket#2}})");
    const auto& front = At<Basket>("Mine/Front");
    EXPECT_EQ(front.weight, 7);
    // The fruits are not mentioned in the override, so the template's list survives while weight
    // and next are replaced.
    EXPECT_EQ(front.fruits.at(1)->pips, 9);
    EXPECT_EQ(front.GetNode().LocalScale(), Vec3::All(2));
    EXPECT_EQ(front.next->next, NodeAt("Mine").FindAll<Basket>().at(1));
}

TEST_F(ContentFiles, ACopyPointsIntoItselfAndKeepsWhatIsOutside) {
    const Ref<Basket> first = Instantiate(Content().Load<Basket>("templates/stall"));
    first->picks = 3;
    // The link leads to the template itself, outside the tree being copied, so the copy must keep
    // it as it is.
    first->next->next = Content().Load<Basket>("templates/stall");
    Invoke(first->onPick);

    // Copied after the first action ran, so its Front starts at 2 + 5 = 7. Its own action adds 5
    // to the copy's Front, giving 12, and leaves the first at 7.
    const Ref<Basket> second = Instantiate(*first);
    Invoke(second->onPick);
    EXPECT_EQ(second->Name(), "Stall");
    EXPECT_EQ(second->picks, 0);
    EXPECT_EQ(first->next->weight, 7);
    EXPECT_EQ(second->next->weight, 12);
    EXPECT_EQ(second->next->next, first->next->next);
    // The fruits are shared assets, so both baskets refer to the same ones, including the one
    // written inline.
    EXPECT_EQ(second->next->fruits, first->next->fruits);
}

TEST_F(ContentFiles, AnActionPassesAnObjectOrTheEventsValue) {
    Spawn(
        "{name: A, Basket: {onPick: [{call: Basket.Link, argument: B}, {call: Basket.Weigh}]}, children: [{name: B, "
        "Basket: {}}]}");
    // An action without a target calls the Basket on its own node. Link has a fixed argument and
    // resolves B to a component, while Weigh has none and receives the event's value, 3.
    Invoke(At<Basket>("A").onPick, Box::Of(3));
    EXPECT_EQ(At<Basket>("A").next, &At<Basket>("B"));
    EXPECT_EQ(At<Basket>("A").weight, 3);
}

TEST_F(ContentFiles, ErrorsNameTheFileTheLineAndTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {"Baskit: {}", "Baskit: there is no class named 'Baskit'"},
        {"Basket: {wait: 1}", "wait: Basket has no such field"},
        {"Basket: {weight: heavy}", "weight: 'heavy' is not an integer"},
        {"Basket: {weight: 9999999999}", "weight: 9999999999 does not fit int"},
        {"Basket: {next: Gone}", "next: there is no 'Gone' from 'A'"},
        {"Basket: {next: data/fruits/lime}", "next: 'lime' is not a Basket"},
        {"Basket: {fruits: [data/fig]}", "fruits: there is no content named 'data/fig'"},
        {"Basket: {fruits: [{pips: -1}]}", "fruits: too few pips"},
        {"Basket: {onPick: [{call: Basket.Drop}]}", "call: Basket has no method Drop that fits"},
        {"override: {Gone: {}}", "Gone: there is no such node below 'A'"},
        {"template: bad", "template: 'bad' contains itself"},
        {"name: B", "name: given twice"},
        {"children: [{name: A-B}]", "name: the node name 'A-B'"},
        {"scale: [1, 2}", ""},
        {"Basket: {rows: 0}", "rows: 0 is below the least it may be, 1"},
        {"Basket: {fruits: [{ripeness: -0.5}]}", "ripeness: -0.5 must be above 0"},
        {"Basket: {next: \"Fr\xC3ont\"}", "next: the text is not valid UTF-8"},
        {"\"Bask\xFF"
         "et\": {}",
         "Bask\xFF"
         "et: the text is not valid UTF-8"},
    };
    for (const auto& [line, message] : cases) {
        const auto load = [line = line] {
            Content().Define("bad", std::string("name: A\n") + line);
            Content().LoadObject("bad");
        };
        // The message is compared from its start, so an empty expectation, used for the syntax
        // error, checks just the file and the line.
        EXPECT_THAT(load,
                    testing::ThrowsMessage<ContentError>(testing::StartsWith(std::string("bad.yaml:2: ") + message)));
    }
}

TEST_F(ContentFiles, ALoadTellsOfEveryErrorAndNamesTheFileThatHasIt) {
    Content().Define("data/empty", "# Nothing but this.");
    Content().Define("data/words", "just words");
    Content().Define("data/crate", "{type: Fruit, assets: {fig: {pips: 2}}}");
    Content().Define("bad", R"(
name: A
Basket: {weight: heavy, rows: 2, next: Gone, fruits: [data/empty]}
children:
  - {name: B, Baskit: {}, Basket: {fruits: [data/words/fig, data/fruits/lime]}}
  - {name: C, Basket: {fruits: [data/crate/pear]}}
  - {name: D, Basket: {fruits: [{pips: -1}, data/empty]}})");
    // The unknown class comes first despite its later line, as the nodes are built before their
    // fields are read. The empty file is listed once although two baskets refer to it, and under
    // its own name.
    const std::vector<std::string> expected{
        "bad.yaml:5: Baskit: there is no class named 'Baskit'",
        "bad.yaml:3: weight: 'heavy' is not an integer",
        "bad.yaml:3: next: there is no 'Gone' from 'A'",
        "data/empty.yaml:1: the file is empty",
        "data/words.yaml:1: expected names with values",
        "bad.yaml:6: fruits: there is no content named 'data/crate/pear', as data/crate.yaml holds no asset 'pear'",
        "bad.yaml:7: fruits: too few pips",
    };
    // The second attempt must fail with the same list, so a failed load may not leave anything
    // behind that hides an error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Content().LoadObject("bad");
            ADD_FAILURE() << "The load passed";
        } catch (const ContentError& failure) {
            EXPECT_EQ(failure.Lines(), expected);
        }
    }
    // Other content still loads after the failures.
    EXPECT_EQ(Content().Load<Basket>("templates/stall").weight, 1);
}

TEST_F(ContentFiles, AliasesRepeatOnlySoMuch) {
    std::string chain = "a0: &a0 [x, x, x, x, x, x, x, x, x]\n";
    // Each line repeats the one before nine times, so the ninth would unfold into 9^9, over 387
    // million values.
    for (int i = 1; i < 9; ++i) {
        chain += Format("a{0}: &a{0} [*a{1}, *a{1}, *a{1}, *a{1}, *a{1}, *a{1}, *a{1}, *a{1}, *a{1}]\n", i, i - 1);
    }
    // The refusal comes from Define, before anything is loaded.
    EXPECT_THAT([&] { Content().Define("bomb", chain); },
                testing::ThrowsMessage<ContentError>(testing::HasSubstr("aliases repeat more values")));

    Content().Define("few", "type: Fruit\nassets: {plum: &plum {pips: 3}, sloe: *plum}");
    EXPECT_EQ(Content().Load<Fruit>("few/sloe").pips, 3);
}

}  // namespace
