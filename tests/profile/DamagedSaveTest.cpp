#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>

#include "engine/storage/Preferences.h"
#include "support/GameTest.h"
#include "support/Soak.h"

namespace {

class DamagedSaves : public GameTest {
protected:
    /// Their ids in data/persistent_items.
    static constexpr const char* kSettings = "1";
    static constexpr const char* kProfile = "2";

    std::string SaveFile() const { return GetOptions().dataFolder + "/save.db"; }
    std::size_t Below(std::size_t count) { return random() % count; }

    /// Replaces one of the values that follow a member's name, up to the next comma or bracket.
    void ReplaceValue(std::string& entry, const std::string& value) {
        const std::size_t colon = entry.find("\":", Below(entry.size()));
        if (const std::size_t start = colon + 2;
            colon != std::string::npos && entry[start] != '[' && entry[start] != '{') {
            entry.replace(start, entry.find_first_of(",}", start) - start, value);
        }
    }

    std::string Damaged(std::string entry, int kind) {
        static const std::array<std::string, 9> kValues{"\"text\"", "null",        "[]", "-1",     "2147483647",
                                                        "1e300",    "-2147483648", "0",  "\"nan\""};
        switch (kind % 5) {
            case 0: return entry.substr(0, Below(entry.size()));
            case 1: entry[Below(entry.size())] ^= static_cast<char>(1U << Below(8)); break;
            case 2: ReplaceValue(entry, std::string(5000, '[') + std::string(5000, ']')); break;
            case 3:
                if (const std::size_t token = entry.find("::", Below(entry.size())); token != std::string::npos) {
                    entry.insert(token + 2, "999");
                }
                break;
            default: ReplaceValue(entry, kValues[Below(kValues.size())]);
        }
        return entry;
    }

    std::mt19937 random{static_cast<unsigned>(GTEST_FLAG_GET(random_seed))};
};

TEST_F(DamagedSaves, ADamagedProfileNeitherStopsTheGameNorTouchesOtherEntries) {
    Play("level 23\nbox boss\nwait 1");
    Stop();
    const std::string profile = Engine::Preferences(SaveFile()).Get(kProfile).value();
    const std::string settings = Engine::Preferences(SaveFile()).Get(kSettings).value();

    for (int round = 0; round < SoakRounds(10); ++round) {
        const std::string damaged = Damaged(profile, round);
        SCOPED_TRACE(damaged.substr(0, profile.size() + 20));
        {
            Engine::Preferences store(SaveFile());
            store.Set(kProfile, damaged);
            store.Delete(std::string(kProfile) + ".unreadable");
        }
        Restart();
        RunSeconds(1);
        Stop();
        const Engine::Preferences store(SaveFile());
        EXPECT_EQ(store.Get(kSettings), settings);
        if (damaged.size() < profile.size() / 2) {
            EXPECT_EQ(store.Get(std::string(kProfile) + ".unreadable"), damaged);
        }
    }
}

TEST_F(DamagedSaves, ADamagedFileNeverStopsTheGame) {
    Play("level 23");
    Stop();
    std::ifstream file(SaveFile(), std::ios::binary);
    const std::string sound(std::istreambuf_iterator<char>(file), {});

    for (int round = 0; round < SoakRounds(6); ++round) {
        std::string damaged = sound;
        if (round % 3 == 0) {
            damaged.resize(Below(damaged.size()));
        } else {
            // The file's header is a small part of it, and the most telling.
            constexpr std::size_t kHeaderSize = 100;
            damaged[Below(round % 3 == 1 ? kHeaderSize : damaged.size())] ^= static_cast<char>(1U << Below(8));
        }
        SCOPED_TRACE(testing::Message() << "at byte " << std::ranges::mismatch(damaged, sound).in2 - sound.begin());
        std::ofstream(SaveFile(), std::ios::binary) << damaged;
        Restart();
        Play("give coin 1\nwait 0.4");
        EXPECT_FALSE(Engine::Shared<Engine::Preferences>().HasUnwrittenChanges());
        Stop();
    }
}

TEST_F(DamagedSaves, AFullDiskKeepsTheLastSaveAndTheNextWriteCatchesUp) {
    const std::string before = Play("give coin 70\nwait 1\nbalance coin");
    rlimit roomy{};
    getrlimit(RLIMIT_FSIZE, &roomy);
    const rlimit full{0, roomy.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    const std::string after = Play("give coin 5\nwait 1\nbalance coin");
    const bool wasRefused = Engine::Shared<Engine::Preferences>().HasUnwrittenChanges();
    setrlimit(RLIMIT_FSIZE, &roomy);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(wasRefused);
    EXPECT_NE(after, before);
    EXPECT_EQ(Play("wait 1\nrestart\nbalance coin"), after);
}

}  // namespace
