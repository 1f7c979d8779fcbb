#pragma once

#include "DatabaseClient.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/plexo/DatabaseExtensions.h"
#include "support/GameTest.h"

/// The game on the real clock against the fixture's server: logged in, and signed in to the database as `uid`.
class SignedInGameTest : public GameTest {
protected:
    explicit SignedInGameTest(App::Options options = AgainstTheServer()) : GameTest(std::move(options)) {
        SetRealTime(true);
        RunUntil(
            [] { return MultiplayerManager::Instance()->Status() == MultiplayerManager::MultiplayerStatus::Connected; },
            "the login", 20);
        Engine::DatabaseService& database = DatabaseExtensions::Database();
        database.GoOnline();
        bool signedIn = false;
        database.SignInAnonymously([&](const Engine::DatabaseResult& result) { signedIn = !result.Faulted(); });
        RunUntil([&] { return signedIn; }, "the sign-in", 10);
        uid = database.Uid();
    }

    std::string uid;
};
