#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonValue.h"

namespace Server {

/// A lobby filter that does not read, with the place and the reason.
class FilterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One test of one room column.
struct RoomCondition {
    enum class Test { Above, Below, Equals, Between, TextEquals };

    /// 0 to 9, for "C0" to "C9".
    int column = 0;
    Test test = Test::Equals;
    double low = 0;
    double high = 0;
    std::string text;

    /// False where the room does not list the column among its lobby properties, or holds a value of another kind.
    bool Holds(const Engine::JsonValue& props, const std::vector<std::string>& lobbyProps) const;
};

/// A lobby filter read into conditions: alternatives tried in order, each a list of conditions that must all hold. An
/// empty filter has no alternatives and matches any room. The text is only ever read, never run.
struct LobbyFilter {
    static constexpr std::size_t kMaxBytes = 1024;
    static constexpr std::size_t kMaxAlternatives = 8;
    static constexpr std::size_t kMaxConditions = 16;

    std::vector<std::vector<RoomCondition>> alternatives;

    /// Reads "C0 > 1 AND C1 BETWEEN 2 AND 3;C2 = 'text'" and the like strictly; throws `FilterError` for anything else.
    static LobbyFilter Parse(std::string_view text);

    bool Empty() const { return alternatives.empty(); }
    /// Whether the room passes every condition of one alternative.
    static bool Matches(const std::vector<RoomCondition>& alternative, const Engine::JsonValue& props,
                        const std::vector<std::string>& lobbyProps);
};

}  // namespace Server
