#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/GameServicesAccount.h"
#include "support/TemporaryFolder.h"

TEST(GameServicesAccount, IsMadeOnceReadableByItsUserAloneAndReadBack) {
    const TemporaryFolder folder;
    const std::string path = folder.Path() + "/config/ulvaro/game-services.json";
    const Platform::GameServicesKey made = Platform::ReadOrMakeGameServicesAccount(path);
    EXPECT_EQ(made.secret.size(), 43U);
    EXPECT_FALSE(made.displayName.empty());
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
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
        std::ofstream(path) << text;
        const Platform::GameServicesKey key = Platform::ReadOrMakeGameServicesAccount(path);
        EXPECT_EQ(key.secret.size(), 43U) << text;
        EXPECT_EQ(Platform::ReadOrMakeGameServicesAccount(path).secret, key.secret) << text;
    }
}
