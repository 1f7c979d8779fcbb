#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/GameServices.h"

/// Game services in memory, for tests. Answers wait until `Answer`, as a real platform's come later than the call.
class FakeGameServices final : public Engine::GameServices {
public:
    void Authenticate(Done<Engine::GameServicesUser> done) override;
    bool IsAuthenticated() const override { return authenticated; }
    std::string UserName() const override { return authenticated ? "Ilse" : ""; }
    std::string CurrentServerAuthCode() const override { return authCode; }
    void RequestServerAuthCode(Done<std::string> done) override;
    void ReportAchievement(const std::string& id, double percent, Done<bool> done) override;
    void OpenSavedGame(const std::string& name, Done<Engine::SavedGameMetadata> done) override;
    void ReadSavedGame(const Engine::SavedGameMetadata& game, Done<std::string> done) override;
    void CommitSavedGame(const Engine::SavedGameMetadata& game, const Engine::SavedGameUpdate& update,
                         const std::string& bytes, Done<Engine::SavedGameCommitted> done) override;
    void FetchCover(const std::string& url, Done<std::string> done) override;

    /// Runs the answers waiting, and those they send in turn.
    void Answer();
    /// Loses the answers waiting, as a game killed before they came would.
    void Drop() { waiting.clear(); }

    bool signInSucceeds = true;
    bool authenticated = false;
    int codesGiven = 0;
    std::string authCode;
    std::vector<std::pair<std::string, double>> achievements;

    /// The saved games by name: metadata and bytes.
    struct Save {
        Engine::SavedGameMetadata metadata;
        std::string bytes;
        std::string coverPng;
    };
    std::map<std::string, Save> saves;
    int commits = 0;
    Engine::SavedGameUpdate lastUpdate;
    bool readSucceeds = true;

private:
    std::vector<std::function<void()>> waiting;
};
