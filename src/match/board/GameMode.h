#pragma once

#include <typeindex>

#include "engine/scene/Node.h"
#include "match/modes/GameTag.h"
#include "match/modes/Recyclable.h"
#include "ui/framework/Callback.h"

class Board;
class Pause;
class Player;
class TableTop;
struct GameResults;

/// One kind of game, played on the board below it. It keeps who won or gave up, and resets the table between games.
class GameMode : public Engine::Component {
public:
    using Recyclable = ::Recyclable;

    /// What a mode needs of a game-over screen. The first below the mode whose tag the game has is chosen.
    struct ResultsScreen : GameTagProvider {
        virtual void ShowResults(const GameResults& results) = 0;
        /// Sends the screen's book back to its default page.
        virtual Tamsel::Callback Dismiss() = 0;
    };

    static void Describe(Engine::TypeBuilder<GameMode>& type);

    template <class T>
    static Engine::Ref<T> GetByTag(const Engine::Node& parent, GameTag tags, Engine::Include include) {
        for (const Engine::Ref<GameTagProvider>& provider : parent.FindAllBelow<GameTagProvider>(include)) {
            if (const Engine::Ref<T> found = provider.As<T>(); found && Has(tags, provider->Tag())) {
                return found;
            }
        }
        return nullptr;
    }

    void StartNewGame(GameTag tags);
    /// Starts with the tags of the last game.
    void StartGame();
    /// A rematch: counts it, recycles and starts again.
    void Restart();
    /// Both do nothing unless a game is under way, so a game ends once.
    void EndGame();
    void SetWinner(Player& player);
    /// The local player gives up.
    virtual void QuitGame() = 0;
    /// Puts up what the coming game is played against while its page is still hidden, so that the page comes on
    /// showing it.
    virtual void SetTheStage() {}

    void RecycleGame() { RecycleGame(GetNode(), {}); }
    /// Resets all below `parent`, inactive or not, except components of exactly the excluded classes.
    void RecycleGame(const Engine::Node& parent, std::span<const std::type_index> exclusions);
    void OnRecycle();

    int GetRemainingRematches() const;
    bool HasGameTag(GameTag tag) const { return Has(gameTags, tag); }
    /// Activates the providers whose tag has all of the game's tags, and deactivates the others.
    void ActivateByTags(const Engine::Node& parent, Engine::Include include) const;

    int maxRematches = 0;
    Engine::Ref<ResultsScreen> gameOverDisplay;
    Engine::Ref<Pause> pause;
    Engine::Ref<TableTop> tableTop;
    Engine::Ref<Board> board;
    bool recycled = false;
    bool inGame = false;
    int rematches = 0;
    Engine::Ref<Player> victor;
    Engine::Ref<Player> forfeiter;
    GameTag gameTags = GameTag::None;
    /// Empty between games.
    std::string GameId;

private:
    void WhenLoaded() override;
    virtual void OnStartGame() = 0;
    virtual void OnEndGame() = 0;
};

/// Notes on a node which mode it builds and what it leaves out. It has no behaviour.
class GameBuillder : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameBuillder>& type);

    Engine::Ref<GameMode> gameMode;
    std::vector<Engine::Ref<Engine::Node>> subtracts;
};

/// Marks the node that holds a game.
class GameContainer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameContainer>& type);
};
