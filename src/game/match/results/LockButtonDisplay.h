#pragma once

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class CanvasGroup;
class Rect;
class RichText;
}  // namespace Engine

class CharacterProfile;

/// A button to a challenger that stays dim, under a lock that names the level, until the campaign has come that far.
class LockButtonDisplay : public Engine::Component {
public:
    struct LockPressListener {
        virtual ~LockPressListener() = default;
        virtual void OnLockPress() = 0;
    };

    static void Describe(Engine::TypeBuilder<LockButtonDisplay>& type);

    void AddLockPressListener(Engine::Ref<LockPressListener> listener) { LockPressListeners.Add(listener); }
    void RemoveLockPressListener(Engine::Ref<LockPressListener> listener) { LockPressListeners.Remove(listener); }
    void TriggerLockPressListeners() const { LockPressListeners.Trigger(&LockPressListener::OnLockPress); }
    void OnTapLocked() { TriggerLockPressListeners(); }

    void SetLockFor(const CharacterProfile& nextChallenger);
    void Unlock() { ShowLock(false); }
    void Lock(int levelRequired);

private:
    void ShowLock(bool isLocked);

    Engine::Listeners<LockPressListener> LockPressListeners;
    /// On the node of the button that it guards.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Button> lockButton;
    Engine::Ref<Engine::RichText> lockLevel;
};

/// A place on the victory page for the next challenger's level. It shows nothing.
class NextChallengerLevelUpDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NextChallengerLevelUpDisplay>& type);

    void SetLevel(int /*level*/) {}

private:
    Engine::Ref<Engine::Rect> challengerLevel;
    Engine::Ref<Engine::Rect> maxChallengerLevel;
};
