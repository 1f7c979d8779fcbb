#pragma once

#include <string>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"

namespace Engine {
class Sprite;
}

class Board;
class Player;

/// An advantage that a type of stone brings to the side that has it in its loadout. Stones list buff templates, and a
/// game plays with a copy for each.
class PlayerBuff : public Engine::Component {
public:
    /// The buff begins and ceases to act.
    struct BuffActivatedListener {
        virtual ~BuffActivatedListener() = default;
        virtual void OnBuffActivated(PlayerBuff& playerBuff) = 0;
        virtual void OnBuffActivationComplete(PlayerBuff& playerBuff) = 0;
    };

    static void Describe(Engine::TypeBuilder<PlayerBuff>& type);

    void AddBuffActivatedListener(Engine::Ref<BuffActivatedListener> listener) { BuffActivatedListeners.Add(listener); }
    void RemoveBuffActivatedListener(Engine::Ref<BuffActivatedListener> listener) {
        BuffActivatedListeners.Remove(listener);
    }

    void ActivateBuffForPlayer(Player& player);

    Engine::Ref<Engine::Sprite> icon;
    std::string buffDescription;
    /// Empty on a template.
    Engine::Ref<PlayerBuff> templateObject;
    Engine::Ref<Player> buffedPlayer;
    Engine::Ref<Board> board;

protected:
    void TriggerBuffActivatedListeners() {
        BuffActivatedListeners.Trigger(&BuffActivatedListener::OnBuffActivated, *this);
    }
    void TriggerBuffActivationCompleteListeners() {
        BuffActivatedListeners.Trigger(&BuffActivatedListener::OnBuffActivationComplete, *this);
    }

private:
    /// Runs before the stacks draw.
    virtual void InitializeBuff() = 0;

    Engine::Listeners<BuffActivatedListener> BuffActivatedListeners;
};
