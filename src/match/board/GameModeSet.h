#pragma once

#include "match/board/GameMode.h"

namespace Tamsel {
class Book;
class Page;
}  // namespace Tamsel

/// Holds the game modes below it, and brings one on screen to be played.
class GameModeSet : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameModeSet>& type);

    /// Collects the modes, which lie on a hidden page.
    void Initialize();

    template <class T>
    void LaunchGameMode(GameTag gameTags) {
        Engine::Ref<GameMode> launched;
        for (const Engine::Ref<GameMode>& mode : gameModes) {
            if (mode.As<T>()) {
                mode->GetNode().SetActive(true);
                launched = mode;
            }
        }
        Launch(*launched, gameTags);
    }

    Engine::Ref<Tamsel::Book> gameModeBook;
    Engine::Ref<Tamsel::Page> gameModePage;
    std::vector<Engine::Ref<GameMode>> gameModes;

private:
    void Launch(GameMode& mode, GameTag gameTags);
    Engine::Routine BringOn(Engine::Ref<GameMode> mode, GameTag gameTags);
};
