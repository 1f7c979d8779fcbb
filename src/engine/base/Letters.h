#pragma once

#include <string>
#include <string_view>
#include <vector>

// Letter case and letter tests for UTF-8 text in any script. A byte that is not valid UTF-8 counts as one character
// that is no letter, and is passed on unchanged.
namespace Engine {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

bool HasLetter(std::string_view text);
bool StartsWithCapital(std::string_view text);

/// False when some byte is not part of a well-formed character.
bool IsUtf8(std::string_view text);

/// One view into `text` for each code point.
std::vector<std::string_view> CharactersOf(std::string_view text);

}  // namespace Engine
