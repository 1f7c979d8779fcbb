#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "OnlineStandIns.h"
#include "engine/base/Shared.h"
#include "engine/services/Backend.h"
#include "engine/services/Network.h"
#include "match/board/Duel.h"
#include "match/board/GameModeManager.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "support/GameTest.h"

/// Counts the starts and ends of online duels, and keeps the last results.
struct DuelCounter final : Engine::Tracked, GameModeManager::GameModeListener {
    void OnGameModeStart(GameMode&) override { ++starts; }
    void OnGameModeEnd(GameMode&, const GameResults& results) override {
        ++ends;
        last = results;
    }
    int starts = 0;
    int ends = 0;
    GameResults last;
};

/// The game at level 5 on the online tab, logged in through a backend that accepts every device and connected through
/// the local area. The online menu is where searches start: it shows the versus screen and then begins the duel.
class OnlineTabGame : public GameTest {
protected:
    void SetUp() override {
        beforeGame = [] {
            Engine::Provide<Engine::BackendService>(std::make_shared<AcceptingBackend>());
            Engine::Provide<Engine::Network>(std::make_shared<LocalNetwork>());
        };
        Play("level 5\ntap OnlineTab");
        RunSeconds(1);
        ASSERT_EQ(Session().Status(), MultiplayerManager::MultiplayerStatus::Connected);
        GameModeManager::Instance()->AddGameModeListener<Duel>(&counter, GameTag::Multiplayer);
    }

    static MultiplayerManager& Session() { return *MultiplayerManager::Instance(); }

    DuelCounter counter;
};
