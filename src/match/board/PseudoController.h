#pragma once

#include <map>

#include "engine/base/Listeners.h"
#include "match/board/Controller.h"
#include "match/board/MoveIndex.h"

class Move;
class Powerup;

/// Plays a side for anybody but the local human. It acts through the same selection as a tap, so the rules and the turn
/// engine cannot tell the difference.
class PseudoController : public Controller {
public:
    struct MakeMoveListener {
        virtual ~MakeMoveListener() = default;
        virtual void OnMakeMove() = 0;
    };

    /// Announces a powerup that is about to be used, and returns the seconds that this takes.
    struct UsePowerupListener {
        virtual ~UsePowerupListener() = default;
        virtual float OnUsePowerup(Powerup& powerup) = 0;
    };

    /// Lower priorities are told first. A listener keeps the one that it was first added with.
    void AddUsePowerupListener(Engine::Ref<UsePowerupListener> listener, int priority);
    void RemoveUsePowerupListener(Engine::Ref<UsePowerupListener> listener);
    /// Gives the sum of their seconds.
    float TriggerUsePowerupListeners(Powerup& powerup) const;

    void AddMakeMoveListener(Engine::Ref<MakeMoveListener> listener) { MakeMoveListeners.Add(listener); }
    void RemoveMakeMoveListener(Engine::Ref<MakeMoveListener> listener) { MakeMoveListeners.Remove(listener); }
    void TriggerMakeMoveListeners() const { MakeMoveListeners.Trigger(&MakeMoveListener::OnMakeMove); }

    /// The pit alone decides what happens. It selects the pit through the gate of a tap, which ignores it while the pit
    /// is not open. Throws for a choice that is not a `MoveIndex` on the board.
    void MakeMove(Engine::Ref<Move> move, const MoveChoice& moveChoice);
    /// Has it announced, and then uses it unless the turn or the game has ended meanwhile.
    void UsePowerup(Powerup& powerup, const MoveChoice& moveChoice);

private:
    std::map<int, Engine::Listeners<UsePowerupListener>> UsePowerupListeners;
    Engine::Listeners<MakeMoveListener> MakeMoveListeners;
};
