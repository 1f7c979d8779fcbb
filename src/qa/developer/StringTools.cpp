/*
 * Rewrites text with regular expressions and shows the result at once. A write to one of the
 * described properties goes through a setter that stores the value and runs `Inspect`, which fills
 * the output fields from all the inputs together. The static helpers do the work: each compiles
 * its pattern into a `Pattern`, which adds named groups to `std::regex`, and the two replacing
 * ones hand it to `ReplaceEach`. The hooks read the same fields when they are called, and
 * `BuildString` also keeps a counter between calls.
 */
#include "qa/developer/StringTools.h"

#include <map>
#include <regex>
#include <stdexcept>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/RuntimeFormat.h"
#include "engine/math/Vector.h"
#include "engine/reflection/Reflect.h"
#include "engine/storage/Json.h"
#include "foundation/core/DebugText.h"
#include "foundation/core/Texts.h"

using namespace Engine;
using Zekko::TestHookAttribute;

namespace {

constexpr std::string_view kFiller =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore "
    "magna aliqua.\nUt enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
    "consequat.";

/// A regular expression whose groups may carry names, written `(?<Name>...)`.
struct Pattern {
    // `std::regex` knows groups by number, so the constructor strips the names and remembers the
    // number of each. `a(?<Index>\d+)(b)` compiles as `a(\d+)(b)` with `Index` stored as 1. The
    // count must agree with the numbering of `std::regex`, or `Group` would return the text of
    // another group. A name used twice ends up with the number of its later group.
    explicit Pattern(const std::string& text) {
        std::string plain;
        int groups = 0;
        bool inClass = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // An escape is copied as a pair, so that `\(` neither counts as a group nor `\[` as
            // the start of a class.
            if (c == '\\' && i + 1 < text.size()) {
                plain += text.substr(i, 2);
                ++i;
                continue;
            }
            // Inside a class a parenthesis is an ordinary character: `[(]` opens no group.
            if (inClass) {
                inClass = c != ']';
            } else if (c == '[') {
                inClass = true;
            } else if (c == '(') {
                // `(?<=` and `(?<!` are lookbehinds, not names. They pass through unchanged, and
                // `std::regex` then rejects them, as its grammar has none.
                if (text.compare(i, 3, "(?<") == 0 && i + 3 < text.size() && text[i + 3] != '=' && text[i + 3] != '!') {
                    const std::size_t end = text.find('>', i + 3);
                    if (end == std::string::npos) {
                        throw std::invalid_argument("The pattern has an unfinished group name");
                    }
                    names[text.substr(i + 3, end - i - 3)] = ++groups;
                    plain += '(';
                    // The loop's own increment steps past the `>`.
                    i = end;
                    continue;
                }
                // `(?:`, `(?=` and `(?!` capture nothing and take no number in `std::regex`, so
                // counting them would shift each later name.
                if (text.compare(i, 2, "(?") != 0) {
                    ++groups;
                }
            }
            plain += c;
        }
        try {
            // A `regex_error` becomes an `invalid_argument`, the type that `Inspect` catches, and
            // the message quotes the text as it was typed rather than the stripped one.
            regex = std::regex(plain);
        } catch (const std::regex_error& error) {
            throw std::invalid_argument(Format("'{}' is no regular expression: {}", text, error.what()));
        }
    }

    /// The text of the named group in a match; none for a name that the pattern lacks or a group that took no part.
    std::optional<std::string> Group(const std::smatch& match, const std::string& name) const {
        const auto found = names.find(name);
        if (found == names.end() || !match[found->second].matched) {
            return std::nullopt;
        }
        return match[found->second].str();
    }

    std::regex regex;
    std::map<std::string, int, std::less<>> names;
};

/// Each match of the pattern in the text replaced by what `replacement` makes of it.
template <class Replacement>
std::string ReplaceEach(const Pattern& pattern, const std::string& text, Replacement replacement) {
    // `last` marks the end of the previous match, so each round copies the untouched text before a
    // match and then its replacement. The replacement goes in literally: `$1` is not expanded.
    // Empty matches count as well: `x*` replaced by "-" turns "ab" into "-a-b-".
    std::string result;
    auto last = text.cbegin();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern.regex); it != std::sregex_iterator(); ++it) {
        result.append(last, (*it)[0].first);
        result += replacement(*it);
        last = (*it)[0].second;
    }
    result.append(last, text.cend());
    return result;
}

// The whole text must be the number: "12a" stops after two of three characters and gives none.
// `std::stoll` itself skips leading blanks and takes a sign. Its two exceptions, for no digits and
// for a value beyond `long long`, are both `logic_error`s and give none too. The cast checks no
// range, so `Number` should be a 64-bit type, as it is for both callers.
template <class Number>
std::optional<Number> WholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const long long value = std::stoll(*text, &used);
        return used == text->size() ? std::optional<Number>(static_cast<Number>(value)) : std::nullopt;
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

/// A record to carry a vector through JSON and back.
struct Carried {
    static void Describe(TypeBuilder<Carried>& type) { type.Field("vector", &Carried::vector); }

    Vec3 vector;
};

/// A saved object's place in its file, as a dictionary key: the path id in the high half, the file id in the low.
struct FilePathId {
    // Each half goes through `uint32_t` first. Without that a negative `fileId` would be
    // sign-extended and overwrite the path id with ones. For file id 1 and path id 2 the key is 2
    // * 2^32 + 1 = 8589934593.
    std::uint64_t Key() const {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pathId)) << 32U) |
               static_cast<std::uint32_t>(fileId);
    }

    std::int32_t fileId = 0;
    std::int32_t pathId = 0;
};

}  // namespace

ULVARO_REGISTER(StringTools);

// `splitter` and `phrase` are plain fields, since `Inspect` reads neither of them. The outputs are
// fields too: `Inspect` writes them directly, and a setter there would call it again. When several
// properties are set in turn, each write runs `Inspect` with the others at their old values, so it
// has to cope with half-set inputs.
void StringTools::Describe(TypeBuilder<StringTools>& type) {
    const TestHookAttribute editorToo{.executeInEditor = true};
    // The inputs are properties, so that each change works out the outputs again.
    type.Property("input", &StringTools::Read<&StringTools::input>, &StringTools::Write<&StringTools::input>)
        .Property("pattern", &StringTools::Read<&StringTools::pattern>, &StringTools::Write<&StringTools::pattern>)
        .Field("output", &StringTools::output)
        .Property("replaceSingle", &StringTools::Read<&StringTools::replaceSingle>,
                  &StringTools::Write<&StringTools::replaceSingle>)
        .Property("replaceMultiple", &StringTools::Read<&StringTools::replaceMultiple>,
                  &StringTools::Write<&StringTools::replaceMultiple>)
        .Property("replaceInput", &StringTools::Read<&StringTools::replaceInput>,
                  &StringTools::Write<&StringTools::replaceInput>)
        .Property("replaceInputs", &StringTools::Read<&StringTools::replaceInputs>,
                  &StringTools::Write<&StringTools::replaceInputs>)
        .Field("replaceOutput", &StringTools::replaceOutput)
        .Property("number", &StringTools::Read<&StringTools::number>, &StringTools::Write<&StringTools::number>)
        .Property("format", &StringTools::Read<&StringTools::format>, &StringTools::Write<&StringTools::format>)
        .Field("formatted", &StringTools::formatted)
        .Property("pascalCase", &StringTools::Read<&StringTools::pascalCase>,
                  &StringTools::Write<&StringTools::pascalCase>)
        .Field("titleCase", &StringTools::titleCase)
        .Field("splitter", &StringTools::splitter)
        .Field("phrase", &StringTools::phrase)
        .Method("TryJson", &StringTools::TryJson, editorToo)
        .Method("Convert", &StringTools::Convert, editorToo)
        .Method("BuildString", &StringTools::BuildString, editorToo)
        .Method("Change", &StringTools::Change, editorToo)
        .Method("split", &StringTools::split, editorToo);
}

// This sets the member without the setter, so the outputs stay empty until the first property
// write or call of `Inspect`.
StringTools::StringTools() : input(kFiller) {}

std::string StringTools::Matches(const std::string& pattern, const std::string& text) {
    // The iterator keeps a pointer to the regex, so the compiled pattern needs a name and must
    // outlive the loop.
    const Pattern compiled(pattern);
    std::string matches;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), compiled.regex); it != std::sregex_iterator(); ++it) {
        // No separator goes between matches: `\d` over "a1b2" gives "12".
        matches += it->str();
    }
    return matches;
}

std::string StringTools::ReplaceAll(const std::string& pattern, const std::string& text,
                                    const std::string& replacement) {
    return ReplaceEach(Pattern(pattern), text, [&](const std::smatch&) { return replacement; });
}

std::string StringTools::ReplaceIndexed(const std::string& pattern, const std::string& text,
                                        const std::vector<std::string>& replacements) {
    const Pattern compiled(pattern);
    return ReplaceEach(compiled, text, [&](const std::smatch& match) {
        // With the pattern `#(?<Index>\d+)` and the list {"a", "b"}, "#2 #1 #5" becomes "b a ":
        // place 5 is beyond the list and leaves nothing. A pattern without a group "Index" erases
        // each match.
        const auto place = WholeNumber<long long>(compiled.Group(match, "Index"));
        return place && *place >= 1 && *place <= static_cast<long long>(replacements.size())
                   ? replacements[static_cast<std::size_t>(*place - 1)]
                   : std::string();
    });
}

std::vector<std::string> StringTools::SplitAt(const std::string& text, const std::string& splitter) {
    // Starting with one empty part means that the result is never empty and `back()` is always
    // valid. "a,b;" cut at ",;" gives "a", "b" and an empty last part; an empty `splitter` gives
    // the text whole.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (splitter.find(c) != std::string::npos) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

void StringTools::Inspect() {
    // The format has its own `try`, so that a bad one leaves `formatted` as it was and the pattern
    // is still worked out.
    try {
        formatted = FormatNumber(format.empty() ? "{}" : format, number);
    } catch (const std::invalid_argument& error) {
        Log::Error(Format("'{}' is no format: {}", format, error.what()));
    }
    titleCase = Core::ToTitle(pascalCase);
    try {
        // `Matches` compiles the pattern first. If that throws, neither `output` nor
        // `replaceOutput` has been touched.
        output = Matches(pattern, input);
        if (replaceSingle) {
            replaceOutput = ReplaceAll(pattern, input, replaceInput);
        }
        // Both replacements write `replaceOutput`, so with both switches on the indexed one wins.
        // With both off the last result stays.
        if (replaceMultiple) {
            replaceOutput = ReplaceIndexed(pattern, input, replaceInputs);
        }
    } catch (const std::invalid_argument& error) {
        Log::Error(error.what());
    }
}

void StringTools::WhenStarted() {
    const FilePathId id{.fileId = 1, .pathId = 2};
    const std::map<std::uint64_t, std::string> texts{{id.Key(), Format("{}_{}", id.fileId, id.pathId)}};
    // The key is built anew here to show that equal ids find the same entry; `at` would throw
    // otherwise. The line logged is "1_2".
    Log::Info(texts.at(FilePathId{.fileId = 1, .pathId = 2}.Key()));
}

void StringTools::TryJson() {
    Carried sent{.vector = {1, 1, 1}};
    const std::string json = Json::Write(Value::Of(sent));
    Carried back;
    Json::Read(json, Value::Of(back));
    // The vector logged is that of `back`, so the line shows what came through the JSON, not what
    // went in.
    Log::Info(Core::PrintVal(back.vector));
}

void StringTools::Convert() {
    Log::Error("True and True cannot be added: a bool has no addition");
}

void StringTools::BuildString() {
    const Pattern compiled(pattern);
    for (auto it = std::sregex_iterator(input.begin(), input.end(), compiled.regex); it != std::sregex_iterator();
         ++it) {
        Log::Info(it->str());
        // A match's size counts the whole match plus each group of the pattern, even one that took
        // no part, so above 1 means that the pattern has groups. Where "CPIIndex" is missing or no
        // whole number, the line ends after "Grouped: ".
        if (it->size() > 1) {
            const auto captured = WholeNumber<std::int64_t>(compiled.Group(*it, "CPIIndex"));
            Log::Info("Grouped: " + (captured ? std::to_string(*captured) : std::string()));
        }
    }
    // `f` is not reset: if a first call replaces three matches with "####1" to "####3", the next
    // one begins at "####4".
    Log::Info(ReplaceEach(compiled, input, [this](const std::smatch&) { return "####" + std::to_string(++f); }));
}

void StringTools::split() {
    Core::Print(SplitAt(phrase, splitter));
}
