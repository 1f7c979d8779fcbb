#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflection/Forward.h"
#include "engine/storage/JsonValue.h"

namespace Stands {

/// A row of a board: whose it is, and where it stands.
struct Entry {
    static void Describe(Engine::TypeBuilder<Entry>& type);

    const std::string& Id() const { return userId; }
    void SetId(const std::string& id) { userId = id; }

    std::string userId;
    /// Counted from 0 as the service sends it, from 1 once a board has read it.
    int index = 0;
};

}  // namespace Stands

/// One duel player's row on a leaderboard.
struct PlayerEntry : Stands::Entry {
    static void Describe(Engine::TypeBuilder<PlayerEntry>& type);

    /// The local player's own row as it is sent: the identity's name and rank, the country, the online duel record.
    /// Empty while there is no identity to send, since a row without a name would blank the stored one.
    static std::optional<PlayerEntry> MakeSelfEntry();

    /// The row in the service's form, the base's members first.
    Engine::JsonValue ToJson() const;
    /// A row as the service sends it; absent members keep their defaults. Empty for one whose members do not fit.
    static std::optional<PlayerEntry> FromJson(const Engine::JsonValue& json);

    bool IsSelf() const;
    bool HasCountry() const { return country.has_value(); }
    /// Nothing calls it.
    void AdaptForDisplay(const PlayerEntry& other);

    std::string username;
    /// None for a player whose country is unknown.
    std::optional<std::string> country;
    std::int64_t rank = 0;
    /// The position at the service's last daily count, from 1.
    std::int64_t pastIndex = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    /// Hides the row; neither sent nor stored.
    bool Empty = false;
};

namespace Stands {

/// The part of a board's reply that the game reads.
struct ReceivedLeaderboard {
    /// Empty where the reply had no such member.
    std::optional<std::vector<PlayerEntry>> players;
    std::vector<PlayerEntry> upperClosePlayers;
    std::vector<PlayerEntry> lowerClosePlayers;
    std::optional<PlayerEntry> player;
    int total = 0;
};

/// A board's reply: {"data": {...}}.
struct Response {
    std::optional<ReceivedLeaderboard> data;

    /// Empty for a text that is not JSON, or whose members do not fit.
    static std::optional<Response> Parse(const std::string& text);
};

}  // namespace Stands
