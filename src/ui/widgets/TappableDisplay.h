#pragma once

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"

/// Tells its listeners which display was tapped, so that one list can listen to all its rows.
class TappableDisplay : public Engine::Component {
public:
    class OnDisplayTappedListener {
    public:
        virtual ~OnDisplayTappedListener() = default;
        virtual void OnOnDisplayTapped(TappableDisplay& display) = 0;
    };

    static void Describe(Engine::TypeBuilder<TappableDisplay>& type);

    void AddOnDisplayTappedListener(Engine::Ref<OnDisplayTappedListener> listener) { listeners.Add(listener); }
    void RemoveOnDisplayTappedListener(Engine::Ref<OnDisplayTappedListener> listener) { listeners.Remove(listener); }
    void OnTapDisplay() { listeners.Trigger(&OnDisplayTappedListener::OnOnDisplayTapped, *this); }

private:
    Engine::Listeners<OnDisplayTappedListener> listeners;
};
