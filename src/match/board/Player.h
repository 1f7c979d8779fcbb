#pragma once

#include "engine/scene/Node.h"
#include "match/board/BoardDesign.h"
#include "match/board/Controller.h"
#include "match/board/Move.h"
#include "match/board/Powerup.h"
#include "match/modes/Recyclable.h"

namespace Engine {
class Image;
}

namespace Tamsel {
class ColorProfile;
}

class PlayerController;
class PowerupStack;
class Ranker;
class SlotPopulator;
class Store;
struct PlayerGameResult;

/// One side of the board: its six pits and store, and the controller that plays them. It turns the selection of a pit
/// into a move, announces the start and end of each action, and knows the order in which stones travel.
class Player : public Engine::Component,
               public Move::MoveCompleteListener,
               public Powerup::InitiatedListener,
               public Powerup::ActivationCompleteListener,
               public Recyclable {
public:
    struct ActionInitiatedListener {
        virtual ~ActionInitiatedListener() = default;
        virtual void OnActionInitiated(PlayerActionIndex playerActionIndex) = 0;
    };

    struct ActionCompleteListener {
        virtual ~ActionCompleteListener() = default;
        virtual void OnActionComplete(PlayerActionIndex playerActionIndex) = 0;
    };

    /// The turns of a game, or of a round, are about to start.
    struct PlayerStartListener {
        virtual ~PlayerStartListener() = default;
        virtual void OnPlayerStart() = 0;
    };

    static void Describe(Engine::TypeBuilder<Player>& type);

    void AddActionInitiatedListener(Engine::Ref<ActionInitiatedListener> listener) {
        ActionInitiatedListeners.Add(listener);
    }
    void RemoveActionInitiatedListener(Engine::Ref<ActionInitiatedListener> listener) {
        ActionInitiatedListeners.Remove(listener);
    }
    void AddActionCompleteListener(Engine::Ref<ActionCompleteListener> listener) {
        ActionCompleteListeners.Append(listener);
    }
    void RemoveActionCompleteListener(Engine::Ref<ActionCompleteListener> listener) {
        ActionCompleteListeners.Remove(listener);
    }
    void AddPlayerStartListener(Engine::Ref<PlayerStartListener> listener) { PlayerStartListeners.Add(listener); }
    void RemovePlayerStartListener(Engine::Ref<PlayerStartListener> listener) { PlayerStartListeners.Remove(listener); }
    void TriggerActionInitiatedListeners(PlayerActionIndex index);
    void TriggerActionCompleteListeners(PlayerActionIndex index);
    void TriggerPlayerStartListeners() const { PlayerStartListeners.Trigger(&PlayerStartListener::OnPlayerStart); }

    /// Does nothing for a move that the rules do not allow the side now.
    void ActivateMove(Player& player, Slot& slot);

    /// Without a choice, the human aims it next.
    void ActivatePowerup(Powerup& powerup);
    void ActivatePowerup(Powerup& powerup, const MoveChoice& moveChoice);
    /// The move or powerup that has begun and not completed, if any.
    Engine::Ref<PlayerAction> RunningAction() const { return runningAction; }

    void SetPlayable(bool value) const;
    void EnableSlots() const { SetPlayable(true); }
    void DisableSlots() const { SetPlayable(false); }

    Engine::Ref<Store> GetStore() const { return store; }
    int GetScore() const;
    /// The six pits in scene order, which designs use too.
    const std::vector<Engine::Ref<Slot>>& GetPlaySlots() const { return playSlots; }
    /// In the pits, without the store.
    int GetNumberOfBalls() const;
    bool IsSlotsEmpty() const { return GetNumberOfBalls() == 0; }
    /// In sowing order, on into the other sides' slots; `amount` may be negative.
    Engine::Ref<Slot> GetSlotAfter(const Slot& slot, int amount) const;
    Engine::Ref<Slot> GetNextSlot(const Slot& slot) const { return GetSlotAfter(slot, 1); }
    Engine::Ref<Player> GetPlayerAfter(int count) const;
    Engine::Ref<Player> GetNextPlayer() const { return GetPlayerAfter(1); }

    bool IsPlayerControlled() const { return controller && controller->IsLocalHuman(); }
    bool IsRemoteControlled() const { return controller && controller->IsRemote(); }
    Engine::Ref<PlayerController> GetPlayerController() const;
    bool HasCurrentTurn() const;

    /// Keeps the controller if it is exactly a `T`, and replaces it otherwise.
    template <class T>
    T& SetController() {
        if (Controller* present = controller.Get(); present == nullptr || typeid(*present) != typeid(T)) {
            InstallController(std::unique_ptr<Controller>(new T()));
        }
        return static_cast<T&>(*controller);
    }

    void OnTurnBegun() const;
    void OnTurnEnded() const { HideTurnHighlight(); }
    void HideTurnHighlight() const;

    PlayerGameResult GetResults() const;
    /// For the start of a game; the counts run on through its rounds.
    void ResetActionCounts() { movesMade = powerupsUsed = 0; }
    void OnRecycle() override;

    Engine::Ref<Move> activeMove;
    /// The pits are sown against their order in the scene.
    bool reverseOrder = false;
    Engine::Ref<Tamsel::ColorProfile> colorProfile;
    Engine::Ref<Board> board;
    Engine::Ref<PowerupStack> powerupStack;
    /// The pits and the store, in sowing order.
    std::vector<Engine::Ref<Slot>> slots;
    Engine::Ref<Controller> controller;
    Engine::Ref<SlotPopulator> slotPopulator;
    std::shared_ptr<Ranker> ranker;
    /// A preset for the next filling of the pits.
    std::optional<BoardDesign::PlayerSlotDesign> slotDesign;

private:
    void WhenLoaded() override;
    void WhenCreated() override;
    void OnMoveComplete(const MoveResults& moveResults) override;
    void OnInitiated(Powerup& powerup, PlayerActionIndex index) override;
    void OnActivationComplete(Powerup& powerup, PlayerActionIndex index) override;
    void ListenTo(Powerup& powerup);
    void InstallController(std::unique_ptr<Controller> replacement);
    void ResetForNextGame();

    Engine::Listeners<ActionInitiatedListener> ActionInitiatedListeners;
    Engine::Listeners<ActionCompleteListener> ActionCompleteListeners;
    Engine::Listeners<PlayerStartListener> PlayerStartListeners;
    Engine::Ref<Engine::Image> activeSlotsBackground;
    std::vector<Engine::Ref<Slot>> playSlots;
    Engine::Ref<Store> store;
    Engine::Ref<PlayerAction> runningAction;
    int movesMade = 0;
    int powerupsUsed = 0;
};
