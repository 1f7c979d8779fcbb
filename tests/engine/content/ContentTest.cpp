#include <gmock/gmock.h>

#include "engine/math/Color.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/Rect.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;

enum class Taste { Sweet = 1, Sour = 2 };

void Describe(EnumBuilder<Taste>& type) {
    type.Flags().Value("Sweet", Taste::Sweet).Value("Sour", Taste::Sour);
}

struct Fruit : Asset {
    static void Describe(TypeBuilder<Fruit>& type) {
        type.Field("taste", &Fruit::taste)
            .Field("color", &Fruit::color)
            .Field("pips", &Fruit::pips)
            .Field("goesWith", &Fruit::goesWith);
    }

    void WhenLoaded() override {
        if (pips < 0) {
            throw std::invalid_argument("too few pips");
        }
        partnerPips = goesWith ? goesWith->pips : 0;
    }

    Taste taste = Taste::Sweet;
    Color color;
    int pips = 0;
    Ref<Fruit> goesWith;
    int partnerPips = 0;
};

struct Basket : Component {
    static void Describe(TypeBuilder<Basket>& type) {
        type.Field("fruits", &Basket::fruits)
            .Field("next", &Basket::next)
            .Field("weight", &Basket::weight)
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
    int picks = 0;
    ActionList onPick;
};

ULVARO_REGISTER(Fruit);
ULVARO_REGISTER(Basket);

struct ContentFiles : EngineTest {
    ContentFiles() {
        Content().Define("data/fruits", R"(
type: Fruit
pips: 4
assets:
  lime: {taste: Sweet | Sour, color: "#00FF0080", goesWith: data/fruits/plum}
  plum: {pips: 1, goesWith: data/fruits/lime})");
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
    EXPECT_EQ(front.fruits.at(1)->pips, 9);
    EXPECT_EQ(front.GetNode().LocalScale(), Vec3::All(2));
    EXPECT_EQ(front.next->next, NodeAt("Mine").FindAll<Basket>().at(1));
}

TEST_F(ContentFiles, ACopyPointsIntoItselfAndKeepsWhatIsOutside) {
    const Ref<Basket> first = Instantiate(Content().Load<Basket>("templates/stall"));
    first->picks = 3;
    first->next->next = Content().Load<Basket>("templates/stall");
    Invoke(first->onPick);

    const Ref<Basket> second = Instantiate(*first);
    Invoke(second->onPick);
    EXPECT_EQ(second->Name(), "Stall");
    EXPECT_EQ(second->picks, 0);
    EXPECT_EQ(first->next->weight, 7);
    EXPECT_EQ(second->next->weight, 12);
    EXPECT_EQ(second->next->next, first->next->next);
    EXPECT_EQ(second->next->fruits, first->next->fruits);
}

TEST_F(ContentFiles, AnActionPassesAnObjectOrTheEventsValue) {
    Spawn(
        "{name: A, Basket: {onPick: [{call: Basket.Link, argument: B}, {call: Basket.Weigh}]}, children: [{name: B, "
        "Basket: {}}]}");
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
    };
    for (const auto& [line, message] : cases) {
        const auto load = [line = line] {
            Content().Define("bad", std::string("name: A\n") + line);
            Content().LoadObject("bad");
        };
        EXPECT_THAT(load,
                    testing::ThrowsMessage<ContentError>(testing::StartsWith(std::string("bad.yaml:2: ") + message)));
    }
}

}  // namespace
