/*
 * Turns leaderboard rows into JSON and back, and builds the local player's own row. Reading goes
 * through small checked readers: ReadMember picks a member and hands it to the reader for its
 * kind, and the first value that does not fit throws Misfit. That exception does not leave these
 * functions' callers to deal with it: Response::Parse and FromJson catch it and return an empty
 * optional, so a half-read reply is never handed out. ToJson writes the same members that ReadRow
 * reads.
 */
#include "online/leaderboard/PlayerEntry.h"

#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "online/leaderboard/LeaderboardManager.h"
#include "online/location/LocationManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

namespace {

/// Thrown for a member of the wrong kind; the whole reply is then left unread.
struct Misfit {};

// Gives a reference instead of a copy; the assignment in ReadMember makes the copy that the row
// keeps.
const std::string& TextOf(const Engine::JsonValue& value) {
    if (!value.IsText())
        throw Misfit{};
    return value.AsText();
}

// A value that was not read as an integer is refused, not converted, so no count is silently
// rounded.
std::int64_t IntOf(const Engine::JsonValue& value) {
    if (value.GetKind() != Engine::JsonValue::Kind::Int)
        throw Misfit{};
    return value.AsInt();
}

// Checks the range before narrowing. The largest int is refused as well: 2147483646 passes and
// 2147483647 does not, so a board can add one to count from 1 without overflow.
int IndexOf(const Engine::JsonValue& value) {
    const std::int64_t index = IntOf(value);
    // A position beyond a 32-bit count, or before the first, is no position.
    if (index < 0 || index >= std::numeric_limits<int>::max())
        throw Misfit{};
    return static_cast<int>(index);
}

/// Reads the member into `field` where the row has it and it is not null.
template <class Field, class Reader>
void ReadMember(const Engine::JsonValue& json, std::string_view key, Field& field, Reader read) {
    // The assignment happens only after the reader returns, so a throw leaves the field as it was.
    // Where the field is an optional, as for `players` and `country`, an absent member stays
    // distinct from an empty list or text.
    if (const Engine::JsonValue* value = json.Find(key); value != nullptr && !value->IsNull())
        field = read(*value);
}

PlayerEntry ReadRow(const Engine::JsonValue& json) {
    if (!json.IsObject())
        throw Misfit{};
    // Starting from the defaults, a row with only a userId and 3 wins reads as rank 0, 0 losses
    // and no country.
    PlayerEntry row;
    ReadMember(json, "userId", row.userId, TextOf);
    ReadMember(json, "index", row.index, IndexOf);
    ReadMember(json, "username", row.username, TextOf);
    ReadMember(json, "country", row.country, TextOf);
    ReadMember(json, "rank", row.rank, IntOf);
    ReadMember(json, "pastIndex", row.pastIndex, IntOf);
    ReadMember(json, "wins", row.wins, IntOf);
    ReadMember(json, "losses", row.losses, IntOf);
    return row;
}

std::vector<PlayerEntry> ReadRows(const Engine::JsonValue& json) {
    if (!json.IsArray())
        throw Misfit{};
    std::vector<PlayerEntry> rows;
    rows.reserve(json.AsArray().size());
    // One row that does not fit gives up the whole list, since its Misfit leaves the loop and this
    // function.
    for (const Engine::JsonValue& row : json.AsArray())
        rows.push_back(ReadRow(row));
    return rows;
}

}  // namespace

namespace Stands {

void Entry::Describe(Engine::TypeBuilder<Entry>& type) {
    type.Field("userId", &Entry::userId).Field("index", &Entry::index);
}

// Has three outcomes: an empty optional for a text that does not read, a Response without data
// where `data` is absent or null, and a filled one otherwise. A caller has to test both levels.
std::optional<Response> Response::Parse(const std::string& text) {
    try {
        const Engine::JsonValue json = Engine::JsonValue::Parse(text);
        if (!json.IsObject())
            return std::nullopt;
        Response response;
        const Engine::JsonValue* data = json.Find("data");
        if (data == nullptr || data->IsNull())
            return response;
        if (!data->IsObject())
            return std::nullopt;
        // The board is built inside the response, so a Misfit from a later member discards it
        // together with what was already read.
        ReceivedLeaderboard& board = response.data.emplace();
        ReadMember(*data, "players", board.players, ReadRows);
        ReadMember(*data, "upperClosePlayers", board.upperClosePlayers, ReadRows);
        ReadMember(*data, "lowerClosePlayers", board.lowerClosePlayers, ReadRows);
        ReadMember(*data, "player", board.player, ReadRow);
        ReadMember(*data, "total", board.total, IndexOf);
        return response;
    } catch (const Engine::JsonError&) {
        return std::nullopt;
    } catch (const Misfit&) {
        return std::nullopt;
    }
}

}  // namespace Stands

void PlayerEntry::Describe(Engine::TypeBuilder<PlayerEntry>& type) {
    type.Base<Stands::Entry>()
        .Field("username", &PlayerEntry::username)
        .Field("country", &PlayerEntry::country)
        .Field("rank", &PlayerEntry::rank)
        .Field("pastIndex", &PlayerEntry::pastIndex)
        .Field("wins", &PlayerEntry::wins)
        .Field("losses", &PlayerEntry::losses)
        .Field("Empty", &PlayerEntry::Empty, Engine::Transient{});
}

// An unknown country is written as an empty text instead of being left out, so each row has the
// same members.
Engine::JsonValue PlayerEntry::ToJson() const {
    return Engine::JsonValue::MakeObject({{"userId", userId},
                                          {"index", index},
                                          {"username", username},
                                          {"country", country.value_or("")},
                                          {"rank", rank},
                                          {"pastIndex", pastIndex},
                                          {"wins", wins},
                                          {"losses", losses}});
}

std::optional<PlayerEntry> PlayerEntry::FromJson(const Engine::JsonValue& json) {
    try {
        return ReadRow(json);
    } catch (const Misfit&) {
        return std::nullopt;
    }
}

// The index and pastIndex stay at 0, because positions are the service's to give.
std::optional<PlayerEntry> PlayerEntry::MakeSelfEntry() {
    const std::shared_ptr<DuelPlayer> self = DuelPlayer::Self();
    if (!self)
        return std::nullopt;
    const PlayerProfile& profile = CharacterManager::Player();
    PlayerEntry entry;
    // While the identity has no id, the one that the profile keeps stands in for it.
    entry.userId = self->Id.empty() ? profile.lastSessionBackendPlayerId : self->Id;
    entry.username = self->username;
    entry.rank = self->rank;
    entry.country = Stands::CurrentCountryCode();
    entry.wins = profile.multiplayerStats.wins;
    entry.losses = profile.multiplayerStats.losses;
    return entry;
}

// Without a login the own id is empty and would equal that of a row that came without one, hence
// the first test.
bool PlayerEntry::IsSelf() const {
    const std::string self = LeaderboardManager::SelfId();
    return !self.empty() && userId == self;
}

// Takes over the name and the figures but keeps userId, index, country and pastIndex, so the row
// still belongs to the same player at the same position.
void PlayerEntry::AdaptForDisplay(const PlayerEntry& other) {
    username = other.username;
    rank = other.rank;
    wins = other.wins;
    losses = other.losses;
}
