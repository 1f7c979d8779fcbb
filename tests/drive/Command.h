#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "drive/Driver.h"

namespace Drive {

/// One word of a script line. Double quotes keep spaces in it, and make a target a text rather than a path.
struct Word {
    /// Throws unless the word is one.
    float Number() const;
    int Integer() const;
    /// As the script has it.
    std::string Written() const { return isQuoted ? '"' + text + '"' : text; }

    std::string text;
    bool isQuoted = false;
};

/// What a command works with.
struct Invocation {
    Driver& driver;
    /// The words after the command's name, as many as its usage allows.
    std::vector<Word> arguments;
    std::ostream& output;
};

/// A command of the scenario language, which fails by throwing. Any file in commands/ adds some by defining a
/// `const CommandSet`.
struct Command {
    std::string_view Name() const { return usage.substr(0, usage.find(' ')); }
    bool Takes(std::size_t argumentCount) const;

    /// The name and the arguments, as in "call PATH METHOD [ARGUMENT...]". Optional ones are in brackets, and "..."
    /// stands for any number more.
    std::string_view usage;
    std::string_view help;
    void (*run)(const Invocation&);
};

/// Adds commands to the table while the program starts.
struct CommandSet {
    CommandSet(std::initializer_list<Command> commands);
};

/// Null when there is none of this name.
const Command* FindCommand(std::string_view name);

/// A line of help for every command.
std::string DescribeCommands();

}  // namespace Drive
