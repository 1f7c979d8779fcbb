/*
 * Keeps one table of script commands, keyed by name, which CommandSet objects fill and which
 * command lookup and the help text read. A command's usage text is both its help and the rule for
 * how many arguments it takes.
 */
#include "drive/Command.h"

#include <algorithm>
#include <map>

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"

namespace Drive {
namespace {

std::map<std::string_view, Command>& Registered() {
    // Made on first use, so it exists whichever file's CommandSet is constructed first. Keys are
    // views into the usage texts, which must outlive it.
    static std::map<std::string_view, Command> table;
    return table;
}

}  // namespace

float Word::Number() const {
    return Engine::Parse<float>(text);
}

int Word::Integer() const {
    return Engine::Parse<int>(text);
}

bool Command::Takes(std::size_t argumentCount) const {
    // "call PATH METHOD [ARGUMENT...]" has three spaces and one bracket: at least 2 arguments, and
    // the dots lift the upper limit of 3.
    const auto named = static_cast<std::size_t>(std::ranges::count(usage, ' '));
    const auto optional = static_cast<std::size_t>(std::ranges::count(usage, '['));
    return argumentCount >= named - optional && (argumentCount <= named || usage.find("...") != std::string_view::npos);
}

CommandSet::CommandSet(std::initializer_list<Command> commands) {
    for (const Command& command : commands) {
        if (!Registered().emplace(command.Name(), command).second) {
            throw std::logic_error(Engine::Format("Two commands are named '{}'", command.Name()));
        }
    }
}

const Command* FindCommand(std::string_view name) {
    const auto found = Registered().find(name);
    return found != Registered().end() ? &found->second : nullptr;
}

std::string DescribeCommands() {
    std::string lines;
    for (const auto& [name, command] : Registered()) {
        lines += Engine::Format("  {:<38} {}\n", command.usage, command.help);
    }
    return lines;
}

}  // namespace Drive
