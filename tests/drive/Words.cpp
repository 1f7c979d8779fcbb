/*
 * Blanks out what all languages share, then seeks two adjacent Latin letters, which "x3" lacks.
 */
#include "drive/Words.h"

#include <regex>

namespace Drive {

bool HasLatinWord(const std::string& text) {
    static const std::regex notWords(R"(<[^>]*>|Ulvaro|\b[IVXL]+\b)");
    static const std::regex word("[A-Za-z]{2}");
    return std::regex_search(std::regex_replace(text, notWords, ""), word);
}

}  // namespace Drive
