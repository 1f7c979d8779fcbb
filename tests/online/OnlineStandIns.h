#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Backend.h"
#include "engine/services/Network.h"
#include "online/plexo/PlexodGame.h"

/// A backend that answers nothing: each stand-in overrides only what its test asks of it.
class QuietBackend : public Engine::BackendService {
public:
    void LoginWithDevice(const std::string&, bool, Done<Engine::BackendLogin>) override {}
    void LoginWithCustomId(const std::string&, bool, Done<Engine::BackendLogin>) override {}
    void GetTitleData(const std::vector<std::string>&, Done<std::map<std::string, std::string>>) override {}
    void UpdateUserData(const std::map<std::string, std::optional<std::string>>&,
                        Done<Engine::BackendNothing>) override {}
    void GetUserData(const std::string&, const std::vector<std::string>&,
                     Done<std::map<std::string, std::string>>) override {}
    void GetServerTime(Done<std::int64_t>) override {}
    void WritePlayerEvent(const std::string&, const std::string&, Done<Engine::BackendNothing>) override {}
};

/// A backend that logs every device in as one player, lets every build play and keeps every write.
class AcceptingBackend final : public QuietBackend {
public:
    void LoginWithDevice(const std::string&, bool, Done<Engine::BackendLogin> done) override {
        done({.value = Engine::BackendLogin{.playerId = "0123456789ABCDEF", .token = "secret"}});
    }
    void GetTitleData(const std::vector<std::string>&, Done<std::map<std::string, std::string>> done) override {
        done({.value = std::map<std::string, std::string>{{"minVersionAndroid", "0.0.1"}}});
    }
    void UpdateUserData(const std::map<std::string, std::optional<std::string>>&,
                        Done<Engine::BackendNothing> done) override {
        // The save's copy is sent without waiting for an answer.
        if (done)
            done({.value = Engine::BackendNothing{}});
    }
};

/// A network through the local area, whose every ping is answered at once.
class LocalNetwork final : public Engine::Network {
public:
    class Answered final : public Engine::Ping {
    public:
        bool IsDone() override { return true; }
        int Time() const override { return 1; }
    };
    int CurrentReachability() override { return ThroughLocalArea; }
    std::unique_ptr<Engine::Ping> StartPing(const std::string&) override { return std::make_unique<Answered>(); }
};

/// A room whose every request completes at once. It notes the barriers asked, the actions sent and the leaves; the
/// local player is "LOCAL".
class AnsweringRoom : public PlexodGame {
public:
    Engine::JsonValue GetLiveGameInfo(const std::string&) override { return {}; }
    Core::Net::Promise<Engine::JsonValue> GetGameInfo(const std::string&) override {
        return Core::Net::Promise<Engine::JsonValue>::Instant(Engine::JsonValue());
    }
    Core::Net::Promise<> UpdateGameInfo(const std::string&, const Engine::JsonValue&) override {
        return Core::Net::Promise<>::Instant();
    }
    void StopLiveGameInfo(const std::string&) override {}
    Core::Net::Promise<> Sync(const std::string& id) override {
        syncs.push_back(id);
        return Core::Net::Promise<>::Instant();
    }
    Core::Net::Promise<> Leave() override {
        ++leaves;
        return Core::Net::Promise<>::Instant();
    }
    void Terminate() override {}
    std::string LocalId() const override { return "LOCAL"; }

    std::vector<std::string> syncs;
    std::vector<Action> sent;
    int leaves = 0;

protected:
    Core::Net::Promise<> SendActionRelay(const Action& action) override {
        sent.push_back(action);
        return Core::Net::Promise<>::Instant();
    }
};
