/*
 * Damages what the game has saved and checks that it still starts and loses no more than the
 * damaged part. Single entries of the save are altered through a Preferences object of the test's
 * own, the whole file through streams; in both cases the game is stopped first and restarted
 * afterwards. What survives of a profile is judged by splitting it into members and comparing them
 * with those left by an undamaged start. The last test damages nothing, but makes the system
 * refuse writes and checks that the refused save is written later.
 */
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "engine/storage/Preferences.h"
#include "foundation/configuration/GameSettings.h"
#include "foundation/configuration/SettingsManager.h"
#include "support/GameTest.h"
#include "support/Soak.h"

namespace {

/// The top-level members of a stored record by name, each with its text; empty for a text that does not split so.
std::map<std::string, std::string> MembersOf(std::string_view record) {
    // For example, {"a":1,"b":[2,3]} gives a the text 1 and b the text [2,3]: the comma inside the
    // brackets is met at depth 1 and splits nothing.
    std::map<std::string, std::string> members;
    if (record.size() < 2 || record.front() != '{' || record.back() != '}') {
        return {};
    }
    std::size_t start = 1;
    int depth = 0;
    bool inText = false;
    for (std::size_t at = 1; at < record.size(); ++at) {
        const char letter = record[at];
        if (inText) {
            // A backslash also skips the letter after it, so an escaped quote does not end the
            // text.
            at += letter == '\\' ? 1 : 0;
            inText = letter != '"';
        } else if (letter == '"') {
            inText = true;
        } else if (letter == '{' || letter == '[') {
            ++depth;
        } else if ((letter == '}' || letter == ']') && depth > 0) {
            // The record's own last bracket is met at depth 0, fails this branch and ends the last
            // member in the next one.
            --depth;
        } else if ((letter == ',' || at + 1 == record.size()) && depth == 0) {
            const std::string_view member = record.substr(start, at - start);
            const std::size_t colon = member.find("\":");
            if (member.size() < 2 || member.front() != '"' || colon == std::string_view::npos) {
                return {};
            }
            members[std::string(member.substr(1, colon - 1))] = member.substr(colon + 2);
            start = at + 1;
        }
    }
    return members;
}

/// The names of the members that differ, or that one of the two lacks.
std::set<std::string> Differences(const std::map<std::string, std::string>& one,
                                  const std::map<std::string, std::string>& other) {
    std::set<std::string> names;
    const auto addFrom = [&](const auto& from, const auto& to) {
        for (const auto& [name, text] : from) {
            if (const auto match = to.find(name); match == to.end() || match->second != text) {
                names.insert(name);
            }
        }
    };
    // Both directions are needed: the first finds what changed or is gone from the other, the
    // second what only the other has.
    addFrom(one, other);
    addFrom(other, one);
    return names;
}

class DamagedSaves : public GameTest {
protected:
    /// Their ids in data/persistent_items.
    static constexpr const char* kSettings = "1";
    static constexpr const char* kProfile = "2";

    std::string SaveFile() const { return GetOptions().dataFolder + "/save.db"; }
    // The count is a divisor and must not be zero, so an entry to be damaged must not be empty.
    std::size_t Below(std::size_t count) { return random() % count; }

    /// Replaces one of the values that follow a member's name, up to the next comma or bracket.
    void ReplaceValue(std::string& entry, const std::string& value) {
        // The search starts at a random place, so any member can be hit. From behind the last name
        // it finds nothing, and the entry stays as it was.
        const std::size_t colon = entry.find("\":", Below(entry.size()));
        // The test for npos has to come before entry[start]. A value that is itself a list or an
        // object is left alone, because the next comma or bracket would lie inside it.
        if (const std::size_t start = colon + 2;
            colon != std::string::npos && entry[start] != '[' && entry[start] != '{') {
            entry.replace(start, entry.find_first_of(",}", start) - start, value);
        }
    }

    // Works on its own copy, and the kind, taken modulo 5, chooses the damage: a cut, a flipped
    // bit, nesting 5000 deep, a changed reference or an unfitting value. The last three can return
    // the entry unchanged when the random place offers nothing to replace.
    std::string Damaged(std::string entry, int kind) {
        static const std::array<std::string, 10> kValues{"\"text\"",   "null",  "[]",          "-1", "2147483647",
                                                         "2147483648", "1e300", "-2147483648", "0",  "\"nan\""};
        switch (kind % 5) {
            // The length is below the full size, so at least one letter is lost, and possibly all
            // of them.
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

    // Each test gets a new fixture and so starts the sequence again from the seed: the same
    // --gtest_random_seed repeats the same damage.
    std::mt19937 random{static_cast<unsigned>(GTEST_FLAG_GET(random_seed))};
};

TEST_F(DamagedSaves, ADamagedProfileNeitherStopsTheGameNorTouchesOtherEntries) {
    Play("level 23\nbox boss\nwait 1");
    Stop();
    const std::string profile = Engine::Preferences(SaveFile()).Get(kProfile).value();
    const std::string settings = Engine::Preferences(SaveFile()).Get(kSettings).value();
    // The prizes of the box are handed out at the next start.
    Restart();
    RunSeconds(1);
    Stop();
    // The yardstick for every round: what one start makes of the undamaged profile, with the
    // prizes already handed out. The raw profile would differ from it even without damage.
    const auto settled = MembersOf(Engine::Preferences(SaveFile()).Get(kProfile).value());

    for (int round = 0; round < SoakRounds(10); ++round) {
        const std::string damaged = Damaged(profile, round);
        // Cut to about the length of the profile, since the deep nesting alone adds 10000 letters.
        SCOPED_TRACE(damaged.substr(0, profile.size() + 20));
        {
            // The copy set aside in an earlier round is deleted, so that one found after the
            // restart comes from this round. The block ends the life of this store before the game
            // starts.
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
        // A member out of range, of the wrong type, too deep or with a bad reference takes its default, and so do
        // those that a cut leaves unfinished; nothing else is lost but what the clock and the load check change.
        const auto original = MembersOf(profile);
        std::set<std::string> allowed;
        // After a cut the text no longer splits into members, so each original member is searched
        // for in what is left.
        if (round % 5 == 0) {
            for (const auto& [name, text] : original) {
                const std::string member = "\"" + name + "\":" + text;
                const std::size_t at = damaged.find(member);
                // A member that ends exactly at the cut may be lost too: with nothing behind it, a
                // 12 could be the beginning of 123.
                if (at == std::string::npos || at + member.size() >= damaged.size()) {
                    allowed.insert(name);
                }
            }
        } else if (const auto damagedMembers = MembersOf(damaged); round % 5 == 1 || damagedMembers.empty()) {
            // A flipped bit can also hit a name or a bracket, so it cannot be told which members
            // may go. Such rounds check only the start and the other entries.
            continue;
        } else {
            allowed = Differences(original, damagedMembers);
        }
        // Prizes that are lost are not handed out, so the members they would have been paid into
        // differ from the settled ones as well.
        if (allowed.contains("unclaimedGachaPrizes")) {
            continue;
        }
        allowed.insert({"lastUpdatedTime", "counters"});
        for (const std::string& name : Differences(settled, MembersOf(store.Get(kProfile).value()))) {
            EXPECT_TRUE(allowed.contains(name)) << name << " was lost";
        }
    }
}

TEST_F(DamagedSaves, AQualityOutOfItsRangeIsSetAsideAndTakesItsDefaultAtEveryStart) {
    RunSeconds(1);
    Stop();
    const std::string settings = Engine::Preferences(SaveFile()).Get(kSettings).value();
    const std::string member = "\"quality\":" + std::to_string(static_cast<int>(GameSettings::Quality::High));
    // Has to stop the test here: replace() below would throw if the member were not found.
    ASSERT_NE(settings.find(member), std::string::npos) << settings;
    for (const char* quality : {"5", "-1", "3"}) {
        SCOPED_TRACE(quality);
        std::string damaged = settings;
        damaged.replace(damaged.find(member), member.size(), std::string("\"quality\":") + quality);
        {
            Engine::Preferences store(SaveFile());
            store.Set(kSettings, damaged);
            store.Delete(std::string(kSettings) + ".unreadable");
        }
        // The second start shows that the default lasts, and that the copy set aside by the first
        // is neither replaced nor removed.
        for (int start = 0; start < 2; ++start) {
            Restart();
            RunSeconds(1);
            EXPECT_EQ(SettingsManager::Instance()->gameSettings->quality, GameSettings::Quality::High);
            Stop();
        }
        const Engine::Preferences store(SaveFile());
        EXPECT_EQ(store.Get(kSettings), settings);
        EXPECT_EQ(store.Get(std::string(kSettings) + ".unreadable"), damaged);
    }
}

TEST_F(DamagedSaves, ADamagedFileNeverStopsTheGame) {
    Play("level 23");
    Stop();
    std::ifstream file(SaveFile(), std::ios::binary);
    const std::string sound(std::istreambuf_iterator<char>(file), {});

    for (int round = 0; round < SoakRounds(6); ++round) {
        // Starts from the sound bytes in each round, so that damage does not add up.
        std::string damaged = sound;
        if (round % 3 == 0) {
            damaged.resize(Below(damaged.size()));
        } else {
            // The file's header is a small part of it, and the most telling.
            constexpr std::size_t kHeaderSize = 100;
            damaged[Below(round % 3 == 1 ? kHeaderSize : damaged.size())] ^= static_cast<char>(1U << Below(8));
        }
        // Gives the place of the damage for both kinds: for a cut file the first mismatch is its
        // end.
        SCOPED_TRACE(testing::Message() << "at byte " << std::ranges::mismatch(damaged, sound).in2 - sound.begin());
        // The temporary stream is closed at the end of this statement, so all bytes are written
        // before the game opens the file.
        std::ofstream(SaveFile(), std::ios::binary) << damaged;
        Restart();
        Play("give coin 1\nwait 0.4");
        // The coin just given must have reached the file, so the game has to be able to save
        // again, not merely to start.
        EXPECT_FALSE(Engine::Shared<Engine::Preferences>().HasUnwrittenChanges());
        Stop();
    }
}

TEST_F(DamagedSaves, AFullDiskKeepsTheLastSaveAndTheNextWriteCatchesUp) {
    const std::string before = Play("give coin 70\nwait 1\nbalance coin");
    rlimit roomy{};
    getrlimit(RLIMIT_FSIZE, &roomy);
    // Only the soft limit drops to 0. The hard limit stays, because a process without privileges
    // may raise the soft one again only up to it.
    const rlimit full{0, roomy.rlim_max};
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error instead, so this has to come before the limit is set.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    // The player hears of it once, and not again while the disk stays full.
    const std::string after = Play(
        "give coin 5\nwait 1\nexpect \"Not saved\"\ntap UnsavedPopup/Popup/Panel/Ok\nwait 1\ngive coin 1\nwait 2\n"
        "expect-not UnsavedPopup/Popup/Panel\nbalance coin");
    // Read while the limit still holds, as a later write could clear it. The expectations wait
    // until limit and handler are restored.
    const bool wasRefused = Engine::Shared<Engine::Preferences>().HasUnwrittenChanges();
    setrlimit(RLIMIT_FSIZE, &roomy);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(wasRefused);
    EXPECT_NE(after, before);
    // The wait leaves time for the next write. After the restart the balance comes from the save,
    // and must include the coins given while writes failed.
    EXPECT_EQ(Play("wait 1\nrestart\nbalance coin"), after);
}

}  // namespace
