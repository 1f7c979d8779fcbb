#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace Drive {

class Driver;

/// Runs a command a line, as the lines arrive; a word that begins with "#" begins a comment. The first failure is
/// thrown with `name`, the line's number and the line before its reason.
void RunScript(Driver& driver, std::istream& script, std::string_view name, std::ostream& output);
/// The same for lines in a text, giving what they print.
std::string RunScript(Driver& driver, const std::string& script, std::string_view name = "script");

}  // namespace Drive
