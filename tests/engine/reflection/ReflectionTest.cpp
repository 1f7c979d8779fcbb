/*
 * Reaches small local types by name through `TypeOf`, `Value` and `Box` rather than directly,
 * after each type's `Describe` has listed its members. `Crate` gathers the harder cases: a base
 * that is not first, a non-public field, an unsaved one, a property with only a getter and an
 * overloaded method.
 */
#include <gmock/gmock.h>

#include <map>

#include "engine/reflection/Reflect.h"

namespace {

using namespace Engine;

struct Caption {
    std::string text;
};

struct Tag {
    static void Describe(TypeBuilder<Tag>& type) { type.Field("id", &Tag::id); }

    std::int64_t id = 0;
};

struct Padding {
    virtual ~Padding() = default;
};

/// `Tag` is not its first base, so inherited fields need an adjusted address.
struct Crate : Padding, Tag {
    static void Describe(TypeBuilder<Crate>& type) {
        // `Base` is named after the fields, yet `Tag`'s id is expected ahead of them, so the order
        // of these calls does not place inherited fields.
        type.Field("rows", &Crate::rows, Caption{"Rows"})
            .Field("counts", &Crate::counts, NonPublic{})
            .Field("inner", &Crate::inner, Unsaved{})
            .Property("double", &Crate::Double, nullptr)
            .Base<Tag>()
            .Method("Add", Overload<>(&Crate::Add))
            .Method("Add", Overload<int, std::string_view>(&Crate::Add));
    }

    std::int64_t Double() const { return id * 2; }
    void Add() { ++id; }
    int Add(int count, std::string_view key) { return counts[std::string(key)] += count; }

    std::array<int, 2> rows{};
    std::map<std::string, int> counts;
    std::vector<std::shared_ptr<Tag>> inner;
};

TEST(Reflection, FieldsComeBaseFirstWithTheirFlagsAndAttributes) {
    std::vector<std::string> seen;
    for (const Field* field : TypeOf<Crate>().fields) {
        seen.push_back(field->declaringType->name + "." + field->name + (field->IsPublic() ? " public" : "") +
                       (field->IsSaved() ? " saved" : ""));
    }
    EXPECT_THAT(seen, testing::ElementsAre("Tag.id public saved", "Crate.rows public saved", "Crate.counts saved",
                                           "Crate.inner public", "Crate.double public"));
    EXPECT_EQ(TypeOf<Crate>().FindField("rows")->Attribute<Caption>()->text, "Rows");
}

TEST(Reflection, FieldsAndOverloadsWorkThroughBoxes) {
    Crate crate;
    const Type& type = TypeOf<Crate>();
    // 20 set through the box becomes 21 in `Add()`, and `Double` makes it 42. A wrong base address
    // would miss `id`.
    type.FindField("id")->Set(Value::Of(crate), Box::Of(std::int64_t{20}).View());
    type.FindMethod("Add", 0)->Call(Value::Of(crate));
    EXPECT_EQ(type.FindField("double")->Get(Value::Of(crate)).As<std::int64_t>(), 42);

    const std::array arguments{Box::Of(3), Box::Of(std::string("nails"))};
    // The key is new, so its count starts at 0 and the call returns 3.
    EXPECT_EQ(type.FindMethod("Add", 2)->Call(Value::Of(crate), arguments).As<int>(), 3);
    EXPECT_THROW(type.FindMethod("Add", 0)->Call(Value::Of(crate), arguments), std::invalid_argument);
    // A float is refused for an integer field instead of being cut to 1.
    EXPECT_THROW(type.FindField("id")->Set(Value::Of(crate), Box::Of(1.5f).View()), std::invalid_argument);
}

TEST(Reflection, CopiesAreDeep) {
    Crate original;
    original.rows = {1, 2};
    original.counts = {{"nails", 3}};
    original.inner = {std::make_shared<Tag>(Tag{7}), nullptr};
    Crate copy;
    Value::Of(copy).CopyFrom(Value::Of(original));
    // The copy must own its `Tag`: it still shows 7 after the original's turns 8, and the null
    // entry stays null.
    original.inner[0]->id = 8;
    EXPECT_EQ(Value::Of(copy).ToText(), "{id: 0, rows: [1, 2], counts: {nails: 3}, inner: [{id: 7}, none], double: 0}");
}

}  // namespace
