/*
 * Renders grids of avatars into PNG files, for people to look at instead of for automatic checks.
 * AddRig places rigs into cells of a common sheet, row by row, and Save photographs as many rows
 * as were filled. The prefix DISABLED_ keeps gtest from running the class unless disabled tests
 * are asked for.
 */
#include <fstream>

#include "engine/base/Random.h"
#include "engine/graphics/Renderer.h"
#include "platform/OffscreenContext.h"
#include "profile/avatars/AvatarTest.h"
#include "profile/avatars/Costume.h"
#include "profile/lum/ColorSet.h"
#include "profile/lum/ExpressionManager.h"

namespace {

/// Draws the two pictures in docs/ into the working folder; docs/avatars.md has the command.
class DISABLED_ContactSheets : public AvatarTest {
protected:
    static constexpr int kColumns = 6;
    /// In UI units.
    static constexpr Engine::Vec2 kCell{780, 740};
    static constexpr float kPixelsPerUnit = 0.36f;
    // Has to match the scale of the sheet node, or Save would frame the wrong area.
    static constexpr float kWorldPerUnit = 0.01f;

    template <class T>
    static T AnyOf(const std::vector<T>& choices) {
        // The list must not be empty: at() would throw.
        return choices.at(static_cast<std::size_t>(Engine::Random::Integer(0, static_cast<int>(choices.size()))));
    }

    /// A rig in the next cell, whose edges clip it.
    Lum::AvatarControl& AddRig(const std::string& name = "rig") {
        // Read before the new cell joins the sheet, so it is the index of that cell. The pivot is
        // the middle of the bottom edge: index 8 is column 2 of row 1 and lands at (2.5 * 780, -2
        // * 740) = (1950, -1480).
        const int index = sheet.ChildCount();
        const int row = index / kColumns;
        Engine::Node& cell =
            Spawn(R"({name: Cell, Rect: {size: [780, 740], pivot: [0.5, 0]}, Image: {color: "#9AD4EA"}, Mask: {}})");
        cell.SetParent(sheet);
        cell.SetLocalPosition(Engine::Vec3::Of(kCell * Engine::Vec2{index % kColumns + 0.5f, -1.0f - row}));
        return MakeRig(cell, name);
    }

    void Save(const std::string& file) {
        // Rounds up, so a row that is only begun is shown too. 24 rigs make 4 rows, 4680 by 2960
        // units, and a picture of 1685 by 1066 pixels.
        const int rows = (sheet.ChildCount() + kColumns - 1) / kColumns;
        const Engine::Vec2 size = kCell * Engine::Vec2{kColumns, static_cast<float>(rows)};
        const Engine::Area view{{0, -size.y * kWorldPerUnit}, {size.x * kWorldPerUnit, 0}};
        const Platform::OffscreenContext context({1, 1});
        std::ofstream(file, std::ios::binary) << Engine::Renderer()
                                                     .Capture(sheet, view, Engine::RoundToInt(size.x * kPixelsPerUnit),
                                                              Engine::RoundToInt(size.y * kPixelsPerUnit))
                                                     .EncodePng();
    }

    Engine::Node& sheet = Spawn("{name: Sheet, scale: 0.01}");
};

TEST_F(DISABLED_ContactSheets, RandomLooks) {
    // The fixed seed draws the same looks at each run. Adding a group or a ware shifts the draws
    // after it, and so changes the later looks too.
    Engine::Random::Seed(8);
    std::array<Look, 24> looks;
    for (Look& look : looks) {
        for (const auto& [group, chance] : {std::pair{"bodies", 1.0},
                                            {"faces", 1},
                                            {"hair", 1},
                                            {"hats", 0.5},
                                            {"accessories", 0.5},
                                            {"beards", 0.15}}) {
            if (Engine::Random::Real() <= chance) {
                look.Equip(WareOf(AnyOf(Catalogue(group))));
            }
        }
        for (const auto& [trait, set] :
             {std::pair{"Skin", "skin"}, {"Hair", "hair"}, {"Outfit", "cloth"}, {"Hat", "cloth"}}) {
            look.SetTraitValue(
                {trait,
                 AnyOf(Engine::Content().Load<Lum::ColorSet>(std::string("data/avatars/colors/") + set).colors)});
        }
        Dress(AddRig(), look);
    }
    RunFrames();
    Save("avatar_looks.png");
}

TEST_F(DISABLED_ContactSheets, Expressions) {
    // Runs one past the list on purpose of the modulo below: the twelfth rig wraps round to
    // Default, on the rig of summit, and completes the second row of six.
    for (std::size_t i = 0; i <= kExpressionTypes.size(); ++i) {
        AddRig(std::string("bosses/") + kRegions[i % kRegions.size()])
            .GetExpressionManager()
            ->Play(kExpressionTypes[i % kExpressionTypes.size()]);
    }
    // Gives the expressions time to leave the rest pose before the picture is taken.
    RunSeconds(0.7f);
    Save("avatar_expressions.png");
}

}  // namespace
