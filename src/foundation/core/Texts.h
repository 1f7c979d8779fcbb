#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Core {

// These cut a text at a marker, which stays on only with `include`. A text without the marker comes back whole.
// With a `count`, the marker is sought only in that many bytes.

std::string From(std::string_view value, std::string_view from, bool include = false);
std::string From(std::string_view value, std::string_view from, int count, bool include = false);
std::string FromLast(std::string_view value, std::string_view from, bool include = false);
std::string To(std::string_view value, std::string_view to, bool include = false);
std::string To(std::string_view value, std::string_view to, int count, bool include = false);
std::string ToLast(std::string_view value, std::string_view to, bool include = false);

/// Keeps empty parts.
std::vector<std::string> Split(std::string_view text, std::string_view splitter);
std::string Concatenate(const std::vector<std::string>& list, std::string_view concatenator);

/// "pascalCase" becomes "Pascal Case".
std::string ToTitle(std::string_view pascalCase);
/// "PascalCase" becomes "_pascal_case".
std::string PascalToSnake(std::string_view pascalCase);
/// "Title Case" becomes "title_case".
std::string TitleToSnake(std::string_view titleCase);

/// Whether it holds at least one letter.
bool IsAlphabetic(std::string_view word);

}  // namespace Core
