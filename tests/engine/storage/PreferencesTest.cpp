#include "engine/storage/Preferences.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/EngineTest.h"

namespace {

using Engine::Preferences;

/// Runs statements on a database file of someone else's.
void RunOn(const std::string& path, const char* sql) {
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    ASSERT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

class PreferenceFile : public EngineTest {
public:
    ~PreferenceFile() override { std::filesystem::remove_all(folder); }

protected:
    static std::string MakeFolder() {
        std::string pattern = testing::TempDir() + "ulvaro-XXXXXX";
        return mkdtemp(pattern.data());
    }

    const std::string folder = MakeFolder();
    const std::string path = folder + "/save.db";
};

TEST_F(PreferenceFile, WhatWasFlushedIsThereNextTime) {
    const std::string awkward("'); --\0x", 8);
    Preferences store(path);
    store.Set("kept", awkward);
    store.Set("gone", "1");
    store.Flush();
    store.Delete("gone");
    store.Flush();
    store.Set("kept", awkward);
    EXPECT_FALSE(store.HasUnwrittenChanges());

    const Preferences again(path);
    EXPECT_EQ(again.Get("kept"), awkward);
    EXPECT_FALSE(again.Has("gone"));
}

TEST_F(PreferenceFile, ADamagedFileIsSetAsideAndNeverOverwritten) {
    for (const char* aside : {".damaged", ".damaged2"}) {
        std::ofstream(path) << std::string(500, 'x');
        Preferences(path).Set("fresh", "1");
        EXPECT_EQ(std::filesystem::file_size(path + aside), 500U);
        EXPECT_TRUE(Preferences(path).Has("fresh"));
        EXPECT_EQ(TakeLog(Engine::Log::Level::Error).size(), 1U);
    }
    EXPECT_THROW(Preferences(folder + "/missing/save.db"), std::runtime_error);
}

TEST_F(PreferenceFile, OnlyTheGamesOwnStoreIsUsedAndAnyOtherIsSetAside) {
    // Written by an earlier version, which did not mark its stores.
    RunOn(path,
          "CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
          "INSERT INTO preferences VALUES ('coins', '7')");
    EXPECT_EQ(Preferences(path).Get("coins"), "7");
    EXPECT_EQ(Preferences(path).Get("coins"), "7");

    for (const char* foreign :
         {"CREATE TABLE notes (text TEXT)",
          "CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
          "CREATE TABLE notes (text TEXT)",
          "CREATE TABLE preferences (key TEXT, value TEXT, owner TEXT)", "PRAGMA application_id = 7"}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        RunOn(path, foreign);
        const auto size = std::filesystem::file_size(path);
        Preferences(path).Set("fresh", "1");
        EXPECT_EQ(std::filesystem::file_size(path + ".foreign"), size) << foreign;
        EXPECT_TRUE(Preferences(path).Has("fresh")) << foreign;
        EXPECT_EQ(TakeLog(Engine::Log::Level::Error).size(), 1U) << foreign;
    }
}

TEST_F(PreferenceFile, TheJournalStaysSmall) {
    Preferences store(path);
    for (int save = 0; save < 2000; ++save) {
        store.Set("profile", std::string(3000, static_cast<char>('a' + save % 26)));
        store.Flush();
        ASSERT_LE(std::filesystem::file_size(path + "-wal"), 1'000'000U) << save;
    }
}

// A save never syncs the disk: the journal is begun as the file opens, and carried into the file, then begun anew,
// away from the saves.
TEST_F(PreferenceFile, TheJournalIsBegunAndCarriedAwayFromTheSaves) {
    // A store of the run before: a new file is written as it opens anyway, to mark it as the game's.
    Preferences(path).Set("first", "1");
    Preferences store(path);
    constexpr std::uintmax_t kJournalHeader = 32;
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), kJournalHeader);
    const auto before = std::filesystem::file_size(path);
    // Past the length at which the journal is carried aside, short of the one at which a save carries it itself.
    for (int save = 0; save < 35; ++save) {
        store.Set("key " + std::to_string(save), std::string(3000, 'x'));
        store.Flush();
    }
    // Carried, and the journal begun anew and cut back, before the next save.
    constexpr std::uintmax_t kJournalLimit = 512UL * 1024;
    const auto isCarried = [&] {
        return std::filesystem::file_size(path) >= before + 30UL * 3000 &&
               std::filesystem::file_size(path + "-wal") <= kJournalLimit;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!isCarried() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(std::filesystem::file_size(path), before + 30UL * 3000);
    EXPECT_LE(std::filesystem::file_size(path + "-wal"), kJournalLimit);
    store.Set("after", "1");
    store.Flush();
    EXPECT_EQ(Preferences(path).Get("key 34"), std::string(3000, 'x'));
}

TEST_F(PreferenceFile, AFileWhoseHeaderForbidsWritingIsCopiedToASoundOne) {
    constexpr int kWriteVersionOffset = 18;
    Preferences(path).Set("old", "1");
    std::fstream(path).seekp(kWriteVersionOffset).put('\x42');
    Preferences(path).Set("new", "2");

    EXPECT_EQ(TakeLog(Engine::Log::Level::Error).size(), 1U);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_EQ(Preferences(path).Get("old"), "1");
    EXPECT_EQ(Preferences(path).Get("new"), "2");
}

TEST_F(PreferenceFile, AFileThatReadsButCannotBeWrittenIsCopiedToASoundOne) {
    {
        Preferences store(path);
        for (const char* key : {"coins", "jewels", "stars", "tickets"}) {
            store.Set(key, key);
        }
    }
    // The last page holds the index of keys, which a quick check on opening does not read. This byte gives the length
    // of the first key there, which a write must find again.
    const auto indexByte = static_cast<std::streamoff>(std::filesystem::file_size(path)) - 8;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(indexByte);
    const char original = static_cast<char>(file.get());
    file.seekp(indexByte).put(static_cast<char>(original ^ 4));
    file.close();

    Preferences store(path);
    EXPECT_EQ(store.Get("stars"), "stars");
    store.Set("coins", "2");
    store.Flush();
    EXPECT_FALSE(store.HasUnwrittenChanges());
    EXPECT_FALSE(store.IsRefused());
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    const Preferences again(path);
    EXPECT_EQ(again.Get("coins"), "2");
    EXPECT_EQ(again.Get("tickets"), "tickets");
}

TEST_F(PreferenceFile, AFailedWriteKeepsTheLastSaveAndIsTriedAgain) {
    Preferences store(path);
    store.Set("coins", "1");
    store.Flush();
    store.Set("coins", "2");
    store.Set("large", std::string(1'000'000, 'x'));

    // A limit on the size of files stands in for a full disk. Trying again says nothing more.
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tight{100'000, usual.rlim_max};
    const auto usualHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    for (int attempt = 0; attempt < 3; ++attempt) {
        store.Flush();
    }
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, usualHandler);

    EXPECT_TRUE(store.IsRefused());
    EXPECT_EQ(TakeLog(Engine::Log::Level::Error).size(), 1U);
    EXPECT_EQ(Preferences(path).Get("coins"), "1");
    store.Flush();
    EXPECT_FALSE(store.IsRefused());
    EXPECT_EQ(Preferences(path).Get("coins"), "2");
}

}  // namespace
