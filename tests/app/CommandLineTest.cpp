/*
 * Runs the shared command line options over lists of words and checks the exit status and the
 * options that come out. No status means that the program may go on; 2 means that the words were
 * refused.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"

namespace {

constexpr int kUsageStatus = 2;

struct Outcome {
    std::optional<int> status;
    App::Options options;
};

Outcome Read(std::vector<std::string> words) {
    Outcome outcome;
    CLI::App commandLine("test", "ulvaro");
    App::AddSharedOptions(commandLine, outcome.options);
    // The program's own name takes the first place, as in a real argv.
    words.insert(words.begin(), "ulvaro");
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (std::string& word : words) {
        // The pointers lead into `words`, which must not grow or move from here on.
        argv.push_back(word.data());
    }
    outcome.status = App::ReadCommandLine(commandLine, static_cast<int>(argv.size()), argv.data());
    return outcome;
}

}  // namespace

TEST(CommandLine, TakesEverySeedThatFitsAndTheFolderGiven) {
    // The largest 64-bit seed, 2^64 - 1; one more is refused in the next test.
    const Outcome outcome = Read({"--seed", "18446744073709551615", "--data-dir", "saves"});

    EXPECT_EQ(outcome.status, std::nullopt);
    EXPECT_EQ(outcome.options.seed, 18446744073709551615U);
    EXPECT_EQ(outcome.options.dataFolder, "saves");
    EXPECT_EQ(Read({"--seed", "0"}).options.seed, 0U);
}

TEST(CommandLine, RefusesASeedOrFolderThatWouldBeChangedToFit) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--seed", "-1"},
             {"--seed", "18446744073709551616"},
             {"--seed", "99999999999999999999999"},
             {"--seed", "+5"},
             {"--seed", "5x"},
             {"--seed", ""},
             {"--data-dir", ""},
         }) {
        EXPECT_EQ(Read(words).status, kUsageStatus) << words[0] << " '" << words[1] << "'";
    }
}
