#pragma once

#include "engine/base/Listeners.h"
#include "game/engine/board/Controller.h"
#include "game/engine/moves/MoveIndex.h"

class Move;

/// Plays a side for anybody but the local human. It acts through the same selection as a tap, so the rules and the turn
/// engine cannot tell the difference.
class PseudoController : public Controller {
public:
    struct MakeMoveListener {
        virtual ~MakeMoveListener() = default;
        virtual void OnMakeMove() = 0;
    };

    void AddMakeMoveListener(Engine::Ref<MakeMoveListener> listener) { MakeMoveListeners.Add(listener); }
    void RemoveMakeMoveListener(Engine::Ref<MakeMoveListener> listener) { MakeMoveListeners.Remove(listener); }
    void TriggerMakeMoveListeners() const { MakeMoveListeners.Trigger(&MakeMoveListener::OnMakeMove); }

    /// The pit alone decides what happens. Throws for a choice that is not a `MoveIndex` on the board.
    void MakeMove(Engine::Ref<Move> move, const MoveChoice& moveChoice);

private:
    Engine::Listeners<MakeMoveListener> MakeMoveListeners;
};
