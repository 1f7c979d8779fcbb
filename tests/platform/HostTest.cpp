#include <gmock/gmock.h>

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
        EXPECT_THAT([&] { DataFolder{path}; }, ThrowsMessage<std::runtime_error>(HasSubstr("another game")));
    }
    EXPECT_NO_THROW(DataFolder{path});
}

TEST(DataFolder, NamesAPlaceThatItCannotUse) {
    EXPECT_THAT([] { DataFolder{"/dev/null/saves"}; }, ThrowsMessage<std::runtime_error>(HasSubstr("/dev/null/saves")));
}

TEST(LogFile, KeepsTheLatestLinesWithinItsLimitAcrossRuns) {
    constexpr std::size_t kLimit = 200;
    const TemporaryFolder temporary;
    const std::string path = temporary.Path() + "/log";

    for (int run = 0; run < 20; ++run) {
        const LogFile file(path, kLimit);
        Engine::Log::Warning(run == 15 ? std::string(2 * kLimit, 'x') : "run " + std::to_string(run));
        ASSERT_LE(TextOf(path).size(), kLimit);
    }

    EXPECT_THAT(TextOf(path), testing::AllOf(HasSubstr("warning: run 16\n"), HasSubstr("warning: run 19\n")));
    EXPECT_THAT(TextOf(path + ".old"), HasSubstr("xxx"));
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
    for (const char* bad : {"", "540", "540x", "x960", "0x960", "-5x960", "540x960x2", "540x99999999999"}) {
        EXPECT_FALSE(PixelSize::Parse(bad)) << bad;
    }
}
