/*
 * Gives the avatar tests short ways to the game's own wares, looks and rigs. The constructor
 * prepares the render order once for each test, before a rig can be made; the static helpers then
 * load wares by name, combine them into a look and build the rig to wear it.
 */
#pragma once

#include "profile/avatars/Look.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/RenderIndexSet.h"
#include "support/EngineTest.h"

/// The game's own rig and wardrobe.
class AvatarTest : public EngineTest {
protected:
    // Confident and Hit stand here twice, so a walk through the list plays each of them two times.
    static constexpr std::array kExpressionTypes{"Default",         "Victor",    "Pose",      "Versus Player",
                                                 "Versus Opponent", "Confident", "Confident", "Angry",
                                                 "Thinking",        "Hit",       "Hit"};
    static constexpr std::array kRegions{"harbour", "orchards", "dunes", "cliffs", "lantern_town", "summit"};

    AvatarTest() { Engine::Content().Load<Lum::RenderIndexSet>("data/avatars/render_order").Initialize(); }

    /// Such as "hats/cap".
    static Mercantile::Ware& WareOf(const std::string& name) {
        return Engine::Content().Load<Mercantile::Ware>("data/avatars/wares/" + name);
    }

    /// The names of all the wares of a group, such as "hats".
    static std::vector<std::string> Catalogue(const std::string& group) {
        std::vector<std::string> names;
        for (const auto& entry : Engine::Content().Read("data/avatars/wares/" + group).Find("assets")->Map()) {
            // The key cap in the group hats becomes hats/cap, the form that WareOf takes.
            names.push_back(group + "/" + entry.key);
        }
        return names;
    }

    static Look Wearing(std::initializer_list<const char*> names) {
        Look look;
        for (const char* name : names) {
            // The order matters: a later ware replaces an earlier one in the same space.
            look.Equip(WareOf(name));
        }
        return look;
    }

    static Lum::AvatarControl& MakeRig(Engine::Ref<Engine::Node> parent = {}, const std::string& name = "rig") {
        return *Engine::Instantiate(Engine::Content().Load<Lum::AvatarControl>("templates/avatars/" + name), parent);
    }

    static int CountNodes(const Engine::Node& node) {
        // Counts the node itself, so a node with two leaves gives 3.
        int count = 1;
        for (const auto& child : node.Children()) {
            count += CountNodes(*child);
        }
        return count;
    }
};
