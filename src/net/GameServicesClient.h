#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/GameServices.h"
#include "engine/services/Http.h"

namespace Engine {
class JsonValue;
}

namespace Net {

/// The secret and name of the person's game-services account, which the platform keeps for all their installations.
struct GameServicesAccount {
    std::string secret;
    std::string displayName;
};

/// The game services over HTTP. Every reply is checked as closely as the server checks a request; one that does not
/// read fails its call. The sign-in's token is kept for the calls after it, and covers are fetched only from the same
/// server.
class GameServicesClient final : public Engine::GameServices {
public:
    /// `root` is the server's address, such as http://127.0.0.1:47300. `account` is asked for at each sign-in and may
    /// make the account's key on the first; it throws where it can have none.
    GameServicesClient(std::shared_ptr<Engine::HttpClient> http, std::string root,
                       std::function<GameServicesAccount()> account);

    void Authenticate(Done<Engine::GameServicesUser> done) override;
    bool IsAuthenticated() const override { return !token.empty(); }
    std::string UserName() const override { return userName; }
    std::string CurrentServerAuthCode() const override { return authCode; }
    void RequestServerAuthCode(Done<std::string> done) override;
    void ReportAchievement(const std::string& id, double percent, Done<bool> done) override;
    void OpenSavedGame(const std::string& name, Done<Engine::SavedGameMetadata> done) override;
    void ReadSavedGame(const Engine::SavedGameMetadata& game, Done<std::string> done) override;
    void CommitSavedGame(const Engine::SavedGameMetadata& game, const Engine::SavedGameUpdate& update,
                         const std::string& bytes, Done<Engine::SavedGameCommitted> done) override;
    void FetchCover(const std::string& url, Done<std::string> done) override;

private:
    /// Sends one request and hands its answer's body to `read`, or the failure to `done`.
    template <class T, class Read>
    void Call(const Engine::HttpRequest& request, Done<T> done, Read read);
    Engine::HttpRequest Request(const std::string& method, const std::string& route, std::string body = "") const;
    void TakeAuthCode(Done<std::string> done);

    std::shared_ptr<Engine::HttpClient> http;
    std::string root;
    std::function<GameServicesAccount()> account;
    /// Secrets: never logged.
    std::string token;
    std::string authCode;
    std::string userName;
    /// Empties when the client goes, so that a late answer finds nobody.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Net
