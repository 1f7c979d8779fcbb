/*
 * Splits each script line into words, looks up the command that the first one names, checks the
 * number of the others and runs it. An exception from any of these steps rises to the loop over
 * the lines, which adds where it happened and ends the script.
 */
#include "drive/Script.h"

#include <iomanip>
#include <sstream>

#include "drive/Command.h"
#include "engine/base/Format.h"

namespace Drive {
namespace {

using Engine::Format;

std::vector<Word> WordsOf(const std::string& line) {
    std::vector<Word> words;
    std::istringstream stream(line);
    // Blanks are skipped before the end is tested, so an empty line or trailing blanks give no
    // empty word.
    while (stream >> std::ws && !stream.eof() && stream.peek() != '#') {
        // The quote must be noticed before std::quoted strips it: "Play now" in quotes becomes one
        // word without them, with isQuoted set.
        Word& word = words.emplace_back(Word{.isQuoted = stream.peek() == '"'});
        if (!(stream >> std::quoted(word.text))) {
            throw std::invalid_argument("a quote is not closed");
        }
    }
    return words;
}

void RunLine(Driver& driver, const std::string& line, std::ostream& output) {
    const std::vector<Word> words = WordsOf(line);
    if (words.empty()) {
        return;
    }
    const Command* const command = FindCommand(words.front().text);
    if (command == nullptr) {
        throw std::invalid_argument("there is no such command; --help lists them");
    }
    if (!command->Takes(words.size() - 1)) {
        throw std::invalid_argument(Format("the usage is: {}", command->usage));
    }
    command->run({driver, {words.begin() + 1, words.end()}, output});
    // A command that ran no frame may have made the game log an exception all the same.
    driver.RunFrames(0);
    output.flush();
}

}  // namespace

void RunScript(Driver& driver, std::istream& script, std::string_view name, std::ostream& output) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        try {
            RunLine(driver, line, output);
        } catch (const std::exception& failure) {
            // Blank and comment lines are counted too, so the number matches the script's own
            // lines.
            throw std::runtime_error(Format("{}:{}: {}: {}", name, number, line, failure.what()));
        }
    }
}

std::string RunScript(Driver& driver, const std::string& script, std::string_view name) {
    std::istringstream lines(script);
    std::ostringstream output;
    // When a line fails, the output gathered so far is lost with the exception.
    RunScript(driver, lines, name, output);
    return output.str();
}

}  // namespace Drive
