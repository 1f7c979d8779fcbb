#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// How a backend call ended: its value, or why there is none.
template <class T>
struct BackendResult {
    std::optional<T> value;
    /// A readable summary of the failure.
    std::string failure;
    /// The backend's error code, or 0 where the failure was the network's.
    int code = 0;

    bool Succeeded() const { return value.has_value(); }
};

struct BackendLogin {
    std::string playerId;
    /// Secret: kept in memory, never logged.
    std::string token;
    bool newlyCreated = false;
    /// Key to value text.
    std::map<std::string, std::string> userData;
};

struct BackendNothing {};

/// The game's backend: the account, the title's data, the player's data and the server's functions. Calls are sent
/// one at a time in the order made, and each answer comes on the main thread, never inside the call.
class BackendService {
public:
    template <class T>
    using Done = std::function<void(const BackendResult<T>&)>;

    virtual ~BackendService() = default;

    /// Logs in by the device's key, making the account on first use where `createAccount` says so.
    virtual void LoginWithDevice(const std::string& deviceId, bool createAccount, Done<BackendLogin> done) = 0;
    virtual void LoginWithCustomId(const std::string& customId, bool createAccount, Done<BackendLogin> done) = 0;
    virtual void GetTitleData(const std::vector<std::string>& keys, Done<std::map<std::string, std::string>> done) = 0;
    /// A key without a value is kept with the empty text.
    virtual void UpdateUserData(const std::map<std::string, std::optional<std::string>>& data,
                                Done<BackendNothing> done) = 0;
    /// Another player's public data.
    virtual void GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                             Done<std::map<std::string, std::string>> done) = 0;
    /// The server's time function's answer, in milliseconds since 1970.
    virtual void GetServerTime(Done<std::int64_t> done) = 0;
    virtual void WritePlayerEvent(const std::string& name, const std::string& bodyJson, Done<BackendNothing> done) = 0;
    /// Whether nobody else holds the name, whatever its letter case. A backend without the check never answers.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an implementation keeps the callback until the answer.
    virtual void CheckUsername(const std::string& /*username*/, Done<bool> /*done*/) {}
    /// Another route of the backend, such as "duels/bot/ticket": a JSON body, answered by the reply's JSON text, in
    /// turn with the other calls. A backend without the route never answers.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an implementation keeps the callback until the answer.
    virtual void CallRoute(const std::string& /*route*/, const std::string& /*bodyJson*/, Done<std::string> /*done*/) {}
};

}  // namespace Engine
