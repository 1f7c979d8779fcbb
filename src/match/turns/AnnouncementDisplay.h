/*
 * Declares the component that shows an announcement's text on an animated panel and reports its
 * end. A caller registers a listener, calls Show and is told through OnAnnouncementComplete, or
 * asks IsAnnouncing meanwhile.
 */
#pragma once

#include <string>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "match/turns/Announcer.h"

namespace Engine {
class Clip;
class RichText;
}  // namespace Engine

namespace Tamsel {
class Animatable;
}

/// One place on screen where an announcement can be shown.
class AnnouncementDisplay : public Engine::Component {
public:
    using AnnouncementMaker = ::AnnouncementMaker;

    // Gets the display itself, so one listener can serve several displays and tell them apart.
    struct AnnouncementCompleteListener {
        virtual ~AnnouncementCompleteListener() = default;
        virtual void OnAnnouncementComplete(AnnouncementDisplay& display) = 0;
    };

    static void Describe(Engine::TypeBuilder<AnnouncementDisplay>& type);

    void AddAnnouncementCompleteListener(Engine::Ref<AnnouncementCompleteListener> listener) {
        AnnouncementCompleteListeners.Add(listener);
    }
    void RemoveAnnouncementCompleteListener(Engine::Ref<AnnouncementCompleteListener> listener) {
        AnnouncementCompleteListeners.Remove(listener);
    }

    void Show(const std::string& announcement);
    bool IsAnnouncing() const { return announcing; }

private:
    void WhenDisabled() override;

    Engine::Listeners<AnnouncementCompleteListener> AnnouncementCompleteListeners;
    Engine::Ref<Engine::Clip> showAnimation;
    Engine::Ref<Engine::RichText> announcementText;
    Engine::Ref<Tamsel::Animatable> panel;
    // True from Show until the clip's end or the component's disabling, whichever comes first.
    bool announcing = false;
};
