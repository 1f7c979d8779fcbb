/*
 * Folds names for comparison and finds listed words in UTF-8 text, working on code points rather
 * than bytes. Text is decoded, lowered one point at a time and searched for the words, which were
 * folded the same way when the list was built. The search yields one flag per code point, from
 * which a text is either masked or judged to consist wholly of listed words. The XML reply is
 * built from the masked text.
 */
#include "server/backend/NameRules.h"

#include <utf8proc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace Server {

namespace {

/// The code points of a UTF-8 text; a byte that does not decode stands for itself.
std::u32string Decode(std::string_view text) {
    std::u32string points;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t offset = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (offset < size) {
        utf8proc_int32_t point = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + offset, size - offset, &point);
        // Stepping a single byte keeps the loop moving and lets decoding resume at the next one:
        // 'a', 0xFF, 'b' gives three points, the middle one U+FFFD.
        if (length <= 0) {
            points.push_back(0xFFFD);
            ++offset;
        } else {
            points.push_back(static_cast<char32_t>(point));
            offset += length;
        }
    }
    return points;
}

void Encode(char32_t point, std::string& into) {
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(point), buffer);
    into.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// A point above U+FFFF takes a surrogate pair in UTF-16, so its mask is two asterisks and the
// masked text keeps its UTF-16 length.
std::size_t Utf16Units(char32_t point) {
    return point > 0xFFFF ? 2 : 1;
}

/// Which of the text's characters lie inside a listed word.
std::vector<bool> Covered(const std::vector<std::u32string>& words, std::string_view text) {
    const std::u32string folded = FoldCase(text);
    std::vector<bool> covered(folded.size(), false);
    for (const std::u32string& word : words) {
        // Searching again from the next point, not past the match, finds overlaps: "aba" in
        // "ababa" matches at 0 and 2 and covers all five.
        for (std::size_t at = folded.find(word); at != std::u32string::npos; at = folded.find(word, at + 1)) {
            std::fill(covered.begin() + static_cast<std::ptrdiff_t>(at),
                      covered.begin() + static_cast<std::ptrdiff_t>(at + word.size()), true);
        }
    }
    return covered;
}

}  // namespace

// Lowering maps each point to exactly one point, so an index into the folded text is also an index
// into the decoded one; `Mask` relies on this.
std::u32string FoldCase(std::string_view text) {
    std::u32string points = Decode(text);
    for (char32_t& point : points) {
        point = static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(point)));
    }
    return points;
}

// The username table is both written and queried with this form, so a change to the folding would
// leave stored rows unmatched.
std::string FoldedName(std::string_view name) {
    std::string folded;
    for (const char32_t point : FoldCase(name)) {
        Encode(point, folded);
    }
    return folded;
}

Profanity::Profanity(const std::vector<std::string>& list) {
    for (const std::string& word : list) {
        if (!word.empty()) {
            words.push_back(FoldCase(word));
        }
    }
}

Profanity Profanity::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("Cannot read the list of words " + path);
    }
    std::vector<std::string> list;
    for (std::string line; std::getline(file, line);) {
        // Only the end of a line is trimmed; leading spaces remain part of the word.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (!line.empty() && !line.starts_with('#')) {
            list.push_back(line);
        }
    }
    return Profanity(list);
}

std::string Profanity::Mask(std::string_view text) const {
    const std::u32string points = Decode(text);
    const std::vector<bool> covered = Covered(words, text);
    std::string masked;
    for (std::size_t index = 0; index < points.size(); ++index) {
        if (covered[index]) {
            masked.append(Utf16Units(points[index]), '*');
        } else {
            Encode(points[index], masked);
        }
    }
    return masked;
}

bool Profanity::CoversWhole(std::string_view text) const {
    const std::vector<bool> covered = Covered(words, text);
    // The flags of an empty text would pass `all_of`, hence the first test. A space between two
    // listed words also counts as uncovered unless a word contains it.
    return !covered.empty() && std::ranges::all_of(covered, [](bool each) { return each; });
}

std::string ProfanityReply(const Profanity& profanity, std::string_view text) {
    std::string reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result>";
    // Escaping follows masking, so words are sought in the plain text and not in the entities.
    // Going by bytes splits no character, as multi-byte UTF-8 holds no ASCII bytes.
    for (const char c : profanity.Mask(text)) {
        switch (c) {
            case '<': reply += "&lt;"; break;
            case '>': reply += "&gt;"; break;
            case '&': reply += "&amp;"; break;
            case '"': reply += "&quot;"; break;
            default: reply += c;
        }
    }
    return reply + "</result>";
}

}  // namespace Server
