#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/base/Log.h"
#include "engine/base/Tracked.h"
#include "online/leaderboard/PlayerEntry.h"
#include "online/leaderboard/Request.h"

namespace Stands {

/// An address with query parameters, each key once, in the order first set. Keys and values are percent-encoded.
class Url {
public:
    struct Parameter {
        std::string key;
        std::string value;
    };

    Url() = default;
    explicit Url(std::string url) : url(std::move(url)) {}
    Url(std::string url, std::vector<Parameter> parameters) : url(std::move(url)), parameters(std::move(parameters)) {}

    /// The first parameter with this key takes the value; without one, a parameter is appended.
    void SetParameter(const std::string& key, const std::string& value);
    void SetUrl(const std::string& value) { url = value; }
    /// The base address, then "?" and key=value pairs joined by "&"; the base alone without parameters.
    std::string BuildUrl() const;
    /// Every byte but letters, digits and "-._~" as "%XX".
    static std::string Encode(const std::string& text);

    std::string url;
    std::vector<Parameter> parameters;
};

/// A board kept by the leaderboard service: fetched whole, and read into rows in the order of their positions.
template <class T>
class Leaderboard : public Engine::Tracked {
public:
    struct LeaderboardUpdatedListener {
        virtual ~LeaderboardUpdatedListener() = default;
        virtual void OnLeaderboardUpdated(Leaderboard<T>& board) = 0;
    };

    ~Leaderboard() override = default;

    void SetGetUrl(const std::string& url) { getUrl = Url(url); }
    void SetUpdateUrl(const std::string& url) { updateUrl = Url(url); }

    void AddLeaderboardUpdatedListener(Engine::Ref<LeaderboardUpdatedListener> listener) {
        LeaderboardUpdatedListeners.Add(listener);
    }
    void RemoveLeaderboardUpdatedListener(Engine::Ref<LeaderboardUpdatedListener> listener) {
        LeaderboardUpdatedListeners.Remove(listener);
    }
    void TriggerLeaderboardUpdatedListeners(Leaderboard<T>& board) {
        LeaderboardUpdatedListeners.Trigger(&LeaderboardUpdatedListener::OnLeaderboardUpdated, board);
    }

    /// Sends the row; the reply is not read.
    Request::Reply UpdateEntry(const T& entry) {
        const std::string json = entry.ToJson().Dump();
        Engine::Log::Info("Put " + json);
        return Request::Put(updateUrl.BuildUrl(), json);
    }

    /// Fetches the board. A failed request, or a reply that does not read, leaves the rows and tells nobody.
    virtual void UpdateLeaderboard() {
        const std::uint64_t fetch = ++fetchesSent;
        Request::Get(getUrl.BuildUrl()).Then(Engine::TiedTo(*this, [this, fetch](const std::string& reply) {
            if (BuildEntries(reply)) {
                fetchShown = fetch;
                TriggerLeaderboardUpdatedListeners(*this);
            }
        }));
    }

    /// Reads a reply into the rows, and says whether it read. One without `data` or `players` keeps the rows.
    bool BuildEntries(const std::string& reply);

    const std::vector<T>& Entries() const { return entries; }
    /// The fetches sent so far, counted from 1, and the one whose reply the rows are; 0 before the first.
    std::uint64_t FetchesSent() const { return fetchesSent; }
    std::uint64_t FetchShown() const { return fetchShown; }
    int TotalEntries() const { return totalEntries; }

    Engine::Listeners<LeaderboardUpdatedListener> LeaderboardUpdatedListeners;
    Url getUrl;
    Url updateUrl;
    int totalEntries = 0;
    std::vector<T> entries;

private:
    std::uint64_t fetchesSent = 0;
    std::uint64_t fetchShown = 0;
};

/// The board of the player's country, which the query names.
template <class T>
class CountryLeaderboard : public Leaderboard<T> {
public:
    /// The country is set anew before every fetch; with none it is empty.
    void UpdateLeaderboard() override;
};

/// The location manager's country code, or the empty text.
std::string CurrentCountryCode();

template <class T>
void CountryLeaderboard<T>::UpdateLeaderboard() {
    this->getUrl.SetParameter("country", CurrentCountryCode());
    Leaderboard<T>::UpdateLeaderboard();
}

template <class T>
bool Leaderboard<T>::BuildEntries(const std::string& reply) {
    Engine::Log::Info(reply);
    const std::optional<Response> response = Response::Parse(reply);
    if (!response) {
        Engine::Log::Warning("The leaderboard reply does not read; the rows stay");
        return false;
    }
    if (!response->data || !response->data->players)
        return true;
    const ReceivedLeaderboard& data = *response->data;
    std::vector<T> rows = *data.players;
    // An empty top list ends before the first position, so the rows around the player follow it all the same.
    int maxIndex = -1;
    for (const T& row : rows)
        maxIndex = std::max(maxIndex, row.index);
    for (const std::vector<T>* close : {&data.upperClosePlayers, &data.lowerClosePlayers}) {
        for (const T& row : *close) {
            if (row.index > maxIndex)
                rows.push_back(row);
        }
    }
    if (data.player && !data.player->userId.empty() && data.player->index > maxIndex)
        rows.push_back(*data.player);
    for (T& row : rows) {
        row.index += 1;
        if (row.country && *row.country == "null")
            row.country.reset();
    }
    std::ranges::stable_sort(rows, {}, &T::index);
    entries = std::move(rows);
    totalEntries = data.total;
    return true;
}

}  // namespace Stands
