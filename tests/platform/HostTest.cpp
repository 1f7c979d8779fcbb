/*
 * Checks what the program asks of its host: a data folder held by one game at a time, a log file
 * of limited size, the language taken from the locale and a parsed pixel size. The folder and log
 * tests work on real files in a temporary folder and read them back by path.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/DataFolder.h"
#include "platform/Language.h"
#include "platform/LogFile.h"
#include "platform/PixelSize.h"
#include "support/TemporaryFolder.h"

using namespace Platform;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

std::string TextOf(const std::string& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

}  // namespace

TEST(DataFolder, RefusesASecondGameUntilTheFirstEnds) {
    const TemporaryFolder temporary;
    const std::string path = temporary.Path() + "/not/yet/made";
    {
        const DataFolder first(path);
        // With braces this makes a temporary; with round brackets it would declare a new variable
        // called path.
        EXPECT_THAT([&] { DataFolder{path}; }, ThrowsMessage<std::runtime_error>(HasSubstr("another game")));
    }
    EXPECT_NO_THROW(DataFolder{path});
}

TEST(DataFolder, NamesAPlaceThatItCannotUse) {
    // /dev/null is no folder, so nothing can be made beneath it, whatever rights the user has.
    EXPECT_THAT([] { DataFolder{"/dev/null/saves"}; }, ThrowsMessage<std::runtime_error>(HasSubstr("/dev/null/saves")));
}

TEST(LogFile, KeepsTheLatestLinesWithinItsLimitAcrossRuns) {
    constexpr std::size_t kLimit = 200;
    const TemporaryFolder temporary;
    const std::string path = temporary.Path() + "/log";

    for (int run = 0; run < 20; ++run) {
        const LogFile file(path, kLimit);
        // Run 15 writes 400 characters, twice the limit. The four short runs after it must still
        // all be found in the log, while the long line's remains are looked for in the ".old"
        // file.
        Engine::Log::Warning(run == 15 ? std::string(2 * kLimit, 'x') : "run " + std::to_string(run));
        ASSERT_LE(TextOf(path).size(), kLimit);
    }

    EXPECT_THAT(TextOf(path), testing::AllOf(HasSubstr("warning: run 16\n"), HasSubstr("warning: run 19\n")));
    EXPECT_THAT(TextOf(path + ".old"), HasSubstr("xxx"));
}

TEST(LogFile, EndsEveryLineEvenWhenTheDiskIsFull) {
    const TemporaryFolder temporary;
    const std::string path = temporary.Path() + "/log";
    const LogFile file(path);
    Engine::Log::Warning("before");

    // A limit on the size of files stands in for a full disk: the next line is cut short, and the one after refused.
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Leaves room for 10 more bytes. The hard limit stays as it was, so that the soft one can be
    // raised again without privileges.
    const rlimit tight{TextOf(path).size() + 10, usual.rlim_max};
    // By default this signal ends the process; ignored, it lets the write fail with an error
    // instead.
    const auto usualHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    Engine::Log::Warning("cut short");
    Engine::Log::Warning("refused");
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, usualHandler);
    Engine::Log::Warning("after");

    std::istringstream lines(TextOf(path));
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);) {
        read.push_back(line);
    }
    ASSERT_EQ(read.size(), 3U);
    EXPECT_THAT(read[0], testing::EndsWith(" warning: before"));
    // The stub fills the 10 bytes to the last, so its line break can have been written only after
    // the limit was lifted.
    EXPECT_EQ(read[1].size(), 10U);
    EXPECT_THAT(read[2], testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} .* warning: after"));
    EXPECT_EQ(TextOf(path).back(), '\n');
}

TEST(Language, ComesFromTheLocale) {
    const std::pair<const char*, const char*> cases[] = {{"pt_BR.UTF-8", "Portuguese"},
                                                         {"ru", "Russian"},
                                                         {"es:en", "Spanish"},
                                                         {"C.UTF-8", "English"},
                                                         {"", "English"}};
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
    }
}

TEST(PixelSize, TakesOnlyTwoSensibleSides) {
    EXPECT_EQ(PixelSize::Parse("1080x2400"), (PixelSize{1080, 2400}));
    // The last height does not fit in 32 bits.
    for (const char* bad : {"", "540", "540x", "x960", "0x960", "-5x960", "540x960x2", "540x99999999999"}) {
        EXPECT_FALSE(PixelSize::Parse(bad)) << bad;
    }
}
