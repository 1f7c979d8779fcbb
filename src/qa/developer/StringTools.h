#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"

/// A text playground. Each change of one of its inputs works out the outputs again: the number in its format, the
/// title words of `pascalCase`, every match of `pattern` in `input`, and `input` with the matches replaced. A pattern
/// that is no regular expression is logged as an error and changes no output.
class StringTools : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<StringTools>& type);

    StringTools();

    /// Works out the outputs from the inputs.
    void Inspect();

    void TryJson();
    void Convert();
    void BuildString();
    void Change() {}
    void split();

    /// Every match of `pattern` in `text`, one after the other.
    static std::string Matches(const std::string& pattern, const std::string& text);
    /// Each match replaced by `replacement`.
    static std::string ReplaceAll(const std::string& pattern, const std::string& text, const std::string& replacement);
    /// Each match replaced by the entry of `replacements` at the 1-based place that its group "Index" holds; by
    /// nothing where that is no place in the list.
    static std::string ReplaceIndexed(const std::string& pattern, const std::string& text,
                                      const std::vector<std::string>& replacements);
    /// `text` cut at every character of `splitter`; empty parts stay.
    static std::vector<std::string> SplitAt(const std::string& text, const std::string& splitter);

    std::string input;
    std::string pattern;
    std::string output;
    bool replaceSingle = false;
    bool replaceMultiple = false;
    std::string replaceInput;
    std::vector<std::string> replaceInputs;
    std::string replaceOutput;
    float number = 0;
    std::string format;
    std::string formatted;
    std::string pascalCase;
    std::string titleCase;
    std::string splitter;
    std::string phrase;

private:
    template <auto member>
    auto Read() const {
        return this->*member;
    }
    template <auto member>
    void Write(std::remove_cvref_t<decltype(std::declval<StringTools&>().*member)> value) {
        this->*member = std::move(value);
        Inspect();
    }

    void WhenStarted() override;

    /// Counts the replacements of `BuildString` across calls.
    std::int64_t f = 0;
};
