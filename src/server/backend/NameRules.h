#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Server {

/// The server's list of words that no name may be, one a line, compared in lower case.
class Profanity {
public:
    Profanity() = default;
    explicit Profanity(const std::vector<std::string>& list);
    /// Throws with the file's name when it cannot be read. Blank lines and lines starting with "#" are skipped.
    static Profanity Load(const std::string& path);

    /// The text with each listed word replaced by "*" as many times as the word is long in UTF-16 units.
    std::string Mask(std::string_view text) const;
    /// Whether the listed words cover the whole text.
    bool CoversWhole(std::string_view text) const;
    std::size_t Size() const { return words.size(); }

private:
    std::vector<std::u32string> words;
};

/// The text's characters in lower case, for telling names apart whatever their letter case.
std::u32string FoldCase(std::string_view text);
std::string FoldedName(std::string_view name);
/// The XML answer of the profanity service: the masked text, with its markup escaped.
std::string ProfanityReply(const Profanity& profanity, std::string_view text);

}  // namespace Server
