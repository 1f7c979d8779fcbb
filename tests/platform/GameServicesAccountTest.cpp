/*
 * Checks the small JSON file that keeps a player's secret and display name. Each test calls
 * ReadOrMakeGameServicesAccount on a path in a temporary folder and then calls it again, since
 * only a second read shows that what the first one returned was also saved.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/GameServicesAccount.h"
#include "support/TemporaryFolder.h"

TEST(GameServicesAccount, IsMadeOnceReadableByItsUserAloneAndReadBack) {
    const TemporaryFolder folder;
    // The two folders in between do not exist yet, so the call has to make them as well.
    const std::string path = folder.Path() + "/config/ulvaro/game-services.json";
    const Platform::GameServicesKey made = Platform::ReadOrMakeGameServicesAccount(path);
    EXPECT_EQ(made.secret.size(), 43U);
    // Nothing of the desktop's account: a name as the game generates one.
    EXPECT_TRUE(made.displayName.starts_with("Player#") && made.displayName.size() == 12) << made.displayName;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600);

    const Platform::GameServicesKey read = Platform::ReadOrMakeGameServicesAccount(path);
    EXPECT_EQ(read.secret, made.secret);
    EXPECT_EQ(read.displayName, made.displayName);
}

TEST(GameServicesAccount, AFileThatDoesNotReadIsReplaced) {
    const TemporaryFolder folder;
    const std::string path = folder.Path() + "/game-services.json";
    for (const char* text : {"", "{", R"({"secret":"short","displayName":"Ilse"})",
                             R"({"secret":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA","displayName":""})"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next line reads it.
        std::ofstream(path) << text;
        const Platform::GameServicesKey key = Platform::ReadOrMakeGameServicesAccount(path);
        EXPECT_EQ(key.secret.size(), 43U) << text;
        EXPECT_EQ(Platform::ReadOrMakeGameServicesAccount(path).secret, key.secret) << text;
    }
}

TEST(GameServicesAccount, ANameThePlayerSetIsKeptAndTheLoginNameThatEarlierFilesTookGivesWay) {
    const TemporaryFolder folder;
    const std::string path = folder.Path() + "/game-services.json";
    const std::string secret(43, 'A');
    std::ofstream(path) << R"({"secret":")" << secret << R"(","displayName":"Ilse of the Dunes"})";
    EXPECT_EQ(Platform::ReadOrMakeGameServicesAccount(path).displayName, "Ilse of the Dunes");

    const passwd* entry = getpwuid(getuid());
    // The user may have no entry in the password database, and pw_name is read just below.
    ASSERT_NE(entry, nullptr);
    std::ofstream(path) << R"({"secret":")" << secret << R"(","displayName":")" << entry->pw_name << R"("})";
    const Platform::GameServicesKey renamed = Platform::ReadOrMakeGameServicesAccount(path);
    // Replacing the name must not cost the player the account, so the secret stays.
    EXPECT_EQ(renamed.secret, secret);
    EXPECT_TRUE(renamed.displayName.starts_with("Player#")) << renamed.displayName;
    EXPECT_EQ(Platform::ReadOrMakeGameServicesAccount(path).displayName, renamed.displayName);
}
