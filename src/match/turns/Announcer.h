#pragma once

#include <string>

#include "engine/base/Ref.h"

class AnnouncementDisplay;

/// Marks whatever an announcement can come from.
struct AnnouncementMaker {
    virtual ~AnnouncementMaker() = default;
};

/// Has the screen announce what happens on the board, one announcement at a time. The match's display of announcements
/// is one, so that the turns and the rules need no screen of their own.
class Announcer {
public:
    virtual ~Announcer() = default;

    /// On the given place of the screen, with no reward.
    virtual void Announce(Engine::Ref<AnnouncementMaker> maker, Engine::Ref<AnnouncementDisplay> display,
                          const std::string& text) = 0;
};
