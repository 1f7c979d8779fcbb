/*
 * Small helpers for text and for removing nodes.
 */
#include "profile/lum/LumU.h"

#include <algorithm>
#include <cctype>

namespace Lum::LumU {

std::string Lowered(std::string_view name) {
    std::string lowered(name);
    // Takes an unsigned char because std::tolower is undefined for negative values.
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return lowered;
}

std::string Without(std::string text, std::string_view word) {
    // An empty word would match for ever without erasing anything, hence the test.
    for (auto place = text.find(word); !word.empty() && place != std::string::npos; place = text.find(word, place)) {
        text.erase(place, word.size());
    }
    return text;
}

std::string_view Trimmed(std::string_view text) {
    // For text of spaces alone the search finds nothing, and min turns that into the full length,
    // leaving an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

void Discard(Engine::Node& node) {
    node.SetParent(nullptr);
    Engine::Destroy(node);
}

}  // namespace Lum::LumU
