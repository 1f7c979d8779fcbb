/*
 * Spoils a good recorded sequence at random and checks that each spoiled copy either loads and
 * plays or throws an error that has a message. The file is split into lines once, and each round
 * damages its own copy, defines it under its own name, loads it and executes its portions. Errors
 * thrown on the way are expected, so the test fails on an empty message, while a crash or a hang
 * would show itself. The generator runs on through all rounds, so the damage of a round depends on
 * the seed and on the rounds before it.
 */
#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/Format.h"
#include "qa/zekko/AutomatedTestManager.h"
#include "support/EngineTest.h"
#include "support/Soak.h"

namespace {

using namespace Engine;
using Zekko::AutomatedTesting::TestSequence;

// The line breaks are dropped, and one at the very end adds no empty line. Empty text gives an
// empty list.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// A recorded sequence with a few of its lines spoiled in the ways that hand edits and broken copies spoil them.
std::string Damage(const std::vector<std::string>& lines, std::mt19937& random) {
    // Values that fit badly in most places: nulls, wrong shapes, a whole number beyond 64 bits,
    // 1e40 which is too large for a float, names of types that do or do not exist, and paths to
    // buttons.
    static const std::vector<std::string> kValues{"~",
                                                  "\"\"",
                                                  "[]",
                                                  "{}",
                                                  "-1",
                                                  "99999999999999999999",
                                                  "1e40",
                                                  "nan",
                                                  "\"Engine::Node\"",
                                                  "\"Zekko::AutomatedTesting::TestSequence\"",
                                                  "\"Zekko::AutomatedTesting::ValueTestConfirm\"",
                                                  "\"Nothing::Here\"",
                                                  "\"std::vector<int, std::allocator<int> >\"",
                                                  "\"Canvas/Nowhere-Button\"",
                                                  "\"Canvas/Main/Menu/TabBar/Tabs/InventoryTab-Button\"",
                                                  "[1, 2, 3]",
                                                  "{a: b}",
                                                  "\"\\u0000\"",
                                                  "true"};
    std::vector<std::string> damaged = lines;
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    // Earlier damage may have removed every line. Stopping then also keeps size() - 1 below from
    // wrapping around.
    for (int i = 0; i < count && !damaged.empty(); ++i) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random);
        std::string& line = damaged[at];
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
            case 0: damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 1:
                if (const std::size_t colon = line.find(": "); colon != std::string::npos) {
                    // Keeps the key and the ": " after it and swaps the value, so "time: 3" may
                    // become "time: ~". A line without ": " stays as it is.
                    line = line.substr(0, colon + 2) + kValues[random() % kValues.size()];
                }
                break;
            case 2:
                // Repeats some line at this place. The inserted value comes from the same vector,
                // which insert allows.
                damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), damaged[random() % damaged.size()]);
                break;
            // Cuts the line to between 0 and all of its characters. The + 1 makes the full length
            // possible and avoids dividing by zero on an empty line.
            case 3: line = line.substr(0, random() % (line.size() + 1)); break;
            case 4: damaged.resize(at); break;
            default: {
                // A huge list.
                std::string huge = "  - {time: 1, navigationAction: {}}";
                // Must come before the insertions, because they may move the vector's storage and
                // leave the reference invalid.
                line = "confirms:";
                for (int copy = 0; copy < 2000; ++copy) {
                    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at) + 1, huge);
                }
                break;
            }
        }
    }
    std::string text;
    for (const std::string& line : damaged) {
        text += line + "\n";
    }
    return text;
}

class DamagedSequences : public EngineTest {};

TEST_F(DamagedSequences, ADamagedFileLoadsToAClearErrorOrASoundSequence) {
    std::ifstream file(Content().Folder() + "/data/tests/open_inventory.yaml");
    std::stringstream read;
    read << file.rdbuf();
    const std::vector<std::string> lines = LinesOf(read.str());
    // A file that could not be opened reads as no lines at all, and the rounds would then prove
    // nothing.
    ASSERT_GT(lines.size(), 50u);
    Spawn("{name: QA, SceneObjectTracker: {}, AutomatedTestManager: {}}");
    RunFrames();

    // Seeded from the test framework, so that the same seed brings back the same damage.
    std::mt19937 random(static_cast<unsigned>(testing::UnitTest::GetInstance()->random_seed()));
    const int rounds = SoakRounds(60);
    int sound = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string name = Format("tests/damaged/{}", round);
        const std::string damaged = Damage(lines, random);
        try {
            Content().Define(name, damaged);
            TestSequence& sequence = Content().Load<TestSequence>(name);
            // A sequence that loads must also play, or refuse to, in words.
            sequence.GetLength();
            for (const TestSequence::Portion& portion : sequence.GetPortions()) {
                portion.testPortion->Execute();
            }
            ++sound;
        } catch (const std::exception& error) {
            // Errors from defining, loading and playing all end up here. Anything not derived from
            // std::exception is not caught and fails the test.
            EXPECT_FALSE(std::string(error.what()).empty());
        }
        // Runs after a refusal too, so that the scene also has to live on with what a half-played
        // sequence left behind.
        RunFrames();
    }
    // What the rounds logged is taken without a check, since damaged input may log at any of these
    // levels.
    TakeLog(Log::Level::Error);
    TakeLog(Log::Level::Log);
    TakeLog(Log::Level::Warning);
    std::cout << Format("{} damaged sequences, {} of them sound\n", rounds, sound);
}

}  // namespace
