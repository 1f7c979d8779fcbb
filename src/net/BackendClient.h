#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Backend.h"
#include "engine/services/Http.h"
#include "engine/services/Profanity.h"

namespace Engine {
class JsonValue;
}

namespace Net {

/// The backend over HTTP, one request at a time in the order made. Every reply is checked as closely as the server
/// checks a request; one that does not read fails its call. The login's token is kept for the calls after it.
class BackendClient final : public Engine::BackendService {
public:
    /// `root` is the server's address, such as http://127.0.0.1:47300. Player events still waiting to go when the
    /// client is destroyed are kept in `unsentEventsFile`, where one is named, and go after the next login.
    BackendClient(std::shared_ptr<Engine::HttpClient> http, std::string root, std::string unsentEventsFile = {});
    ~BackendClient() override;
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    void LoginWithDevice(const std::string& deviceId, bool createAccount, Done<Engine::BackendLogin> done) override;
    void LoginWithCustomId(const std::string& customId, bool createAccount, Done<Engine::BackendLogin> done) override;
    void GetTitleData(const std::vector<std::string>& keys, Done<std::map<std::string, std::string>> done) override;
    void UpdateUserData(const std::map<std::string, std::optional<std::string>>& data,
                        Done<Engine::BackendNothing> done) override;
    void GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                     Done<std::map<std::string, std::string>> done) override;
    void GetServerTime(Done<std::int64_t> done) override;
    void WritePlayerEvent(const std::string& name, const std::string& bodyJson,
                          Done<Engine::BackendNothing> done) override;
    /// A name that breaks the rules of a stored name is refused here, and never sent.
    void CheckUsername(const std::string& username, Done<bool> done) override;
    /// A body that is not JSON is refused here, and never sent.
    void CallRoute(const std::string& route, const std::string& bodyJson, Done<std::string> done) override;

    /// The bearer token of the last login, for the other services of the same server; empty before one.
    const std::string& Token() const { return token; }

private:
    struct Call {
        std::string route;
        std::string body;
        /// Why the call is not sent; empty for one that is.
        std::string refusal;
        /// Gets the reply's JSON, or null with the failure and code.
        std::function<void(const Engine::JsonValue*, const std::string& failure, int code)> answer;
    };

    template <class T, class Read>
    void Queue(const std::string& route, const std::string& body, Done<T> done, Read read);
    /// Answers the call with the failure in its turn, on a later step, without sending it.
    template <class T>
    void Refuse(const std::string& failure, Done<T> done);
    void SendNext();
    Engine::BackendLogin TakeLogin(const Engine::JsonValue& reply);

    /// Queues the events that an earlier run left, once.
    void SendUnsentEvents();

    std::shared_ptr<Engine::HttpClient> http;
    std::string root;
    std::string unsentEventsPath;
    /// The bodies of the events that an earlier run left, each checked as the server checks it.
    std::vector<std::string> unsentEvents;
    std::string token;
    std::deque<Call> calls;
    bool sending = false;
    /// Empties when the client goes, so that a late answer finds nobody.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// The profanity service of the same server: GET service/xml with the text in the query.
class ProfanityClient final : public Engine::ProfanityService {
public:
    ProfanityClient(std::shared_ptr<Engine::HttpClient> http, std::string root)
        : http(std::move(http)), root(std::move(root)) {}

    void Check(const std::string& text, std::function<void(const Engine::HttpResponse&)> done) override;

private:
    std::shared_ptr<Engine::HttpClient> http;
    std::string root;
};

/// The text with every byte but the unreserved ones written as %XX, for a query.
std::string UrlEncoded(std::string_view text);

}  // namespace Net
