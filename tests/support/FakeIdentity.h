#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "profile/player/OnlineIdentity.h"

/// What the server holds of the player, kept by the test across restarts of the game.
struct ServerSide {
    int rank = 0;
    int maxRank = 0;
    bool confirmed = true;
    /// Refuses every upload: nothing is stored and no answer comes.
    bool failing = false;
    std::string username = "Sailor";
    std::vector<int> uploads;
    std::vector<std::function<void()>> answers;
    /// The names asked about, with their answers still to give.
    std::vector<std::pair<std::string, std::function<void(const std::string&, bool)>>> nameChecks;

    /// The answers of the uploads so far, as the main loop would deliver them.
    void Deliver() {
        for (auto& answer : std::exchange(answers, {})) {
            if (answer) {
                answer();
            }
        }
    }
};

/// The online identity over a `ServerSide`.
class FakeIdentity : public OnlineIdentity {
public:
    explicit FakeIdentity(std::shared_ptr<ServerSide> server) : server(std::move(server)) {}

    static void ProvideFor(const std::shared_ptr<ServerSide>& server) {
        Engine::Provide<OnlineIdentity>(std::make_shared<FakeIdentity>(server));
    }

    bool IsConfirmed() const override { return server->confirmed; }
    bool IsConnected() const override { return server->confirmed; }
    int StoredRank() const override { return server->rank; }
    int StoredMaxRank() const override { return server->maxRank; }
    std::optional<std::string> Username() const override { return server->username; }
    void UpdateRank(int rank, std::function<void()> whenStored) override {
        if (server->failing) {
            return;
        }
        server->uploads.push_back(rank);
        server->rank = rank;
        server->maxRank = std::max(server->maxRank, rank);
        server->answers.push_back(std::move(whenStored));
    }
    void UpdateUsername(const std::string& username) override { server->username = username; }
    void CheckUsername(const std::string& username, std::function<void(const std::string&, bool)> answer) override {
        server->nameChecks.emplace_back(username, std::move(answer));
    }
    void AddIdentityUpdatedListener(const Engine::Tracked& /*owner*/, std::function<void()> /*listener*/) override {}

private:
    std::shared_ptr<ServerSide> server;
};
