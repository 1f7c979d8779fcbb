#pragma once

#include <string>

namespace Drive {

/// Whether the text holds a word in Latin letters. Tags, Roman numerals, the game's name and counts such as "x3" are
/// the same in every language, and are not words.
bool HasLatinWord(const std::string& text);

}  // namespace Drive
