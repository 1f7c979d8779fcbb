#pragma once

#include <gtest/gtest.h>

#include "drive/Driver.h"
#include "drive/Targets.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Scene.h"

/// The base of tests that need the whole game: its real main scene, newly started on a temporary data folder, with all
/// that a `Drive::Driver` can do. The test fails if the game logs an exception.
class GameTest : public testing::Test, protected Drive::Driver {
protected:
    using Driver::Driver;

    void TearDown() override { Stop(); }

    /// Runs lines of the scenario language, and gives what they print.
    std::string Play(const std::string& script);

    /// The scene's one node whose path ends like this, and a component on it.
    static Engine::Node& NodeAt(std::string_view pathEnd) { return Drive::NodeAt(pathEnd); }
    template <class T>
    static T& At(std::string_view pathEnd) {
        return *NodeAt(pathEnd).Find<T>();
    }
};
