#include "foundation/core/Texts.h"

#include <algorithm>

#include "engine/base/Letters.h"

namespace Core {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

std::string Tail(std::string_view value, std::size_t place, std::string_view marker, bool include) {
    return std::string(place == kNowhere ? value : value.substr(include ? place : place + marker.size()));
}

std::string Head(std::string_view value, std::size_t place, std::string_view marker, bool include) {
    return std::string(place == kNowhere ? value : value.substr(0, include ? place + marker.size() : place));
}

}  // namespace

std::string From(std::string_view value, std::string_view from, bool include) {
    return Tail(value, value.find(from), from, include);
}

std::string From(std::string_view value, std::string_view from, int count, bool include) {
    return Tail(value, value.substr(0, static_cast<std::size_t>(count)).find(from), from, include);
}

std::string FromLast(std::string_view value, std::string_view from, bool include) {
    return Tail(value, value.rfind(from), from, include);
}

std::string To(std::string_view value, std::string_view to, bool include) {
    return Head(value, value.find(to), to, include);
}

std::string To(std::string_view value, std::string_view to, int count, bool include) {
    return Head(value, value.substr(0, static_cast<std::size_t>(count)).find(to), to, include);
}

std::string ToLast(std::string_view value, std::string_view to, bool include) {
    return Head(value, value.rfind(to), to, include);
}

std::vector<std::string> Split(std::string_view text, std::string_view splitter) {
    std::vector<std::string> parts;
    for (std::size_t end = text.find(splitter); !splitter.empty() && end != kNowhere; end = text.find(splitter)) {
        parts.emplace_back(text.substr(0, end));
        text.remove_prefix(end + splitter.size());
    }
    parts.emplace_back(text);
    return parts;
}

std::string Concatenate(const std::vector<std::string>& list, std::string_view concatenator) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        text.append(i == 0 ? "" : concatenator).append(list[i]);
    }
    return text;
}

std::string ToTitle(std::string_view pascalCase) {
    std::string title;
    for (const std::string_view character : Engine::CharactersOf(pascalCase)) {
        if (title.empty()) {
            title = Engine::ToUpper(character);
        } else {
            title.append(Engine::StartsWithCapital(character) ? " " : "").append(character);
        }
    }
    return title;
}

std::string PascalToSnake(std::string_view pascalCase) {
    std::string snake;
    for (const char character : pascalCase) {
        snake.append(character >= 'A' && character <= 'Z' ? "_" : "").push_back(character);
    }
    return Engine::ToLower(snake);
}

std::string TitleToSnake(std::string_view titleCase) {
    std::string snake = Engine::ToLower(titleCase);
    std::ranges::replace(snake, ' ', '_');
    return snake;
}

bool IsAlphabetic(std::string_view word) {
    return Engine::HasLetter(word);
}

}  // namespace Core
