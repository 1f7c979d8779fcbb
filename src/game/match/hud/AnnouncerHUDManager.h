/*
 * Declares the announcement queue of the match HUD and the listener interface that tells others
 * what is being shown. Callers come in through either Announce overload, and both end in the same
 * queue.
 */
#pragma once

#include <deque>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "goods/wallet/CurrencyAmount.h"
#include "match/turns/AnnouncementDisplay.h"
#include "match/turns/Announcer.h"

namespace Engine {
class RichText;
}

namespace Tamsel {
class Animatable;
}

/// Shows the announcements of a game one at a time, in the order they came, each with its reward.
class AnnouncerHUDManager : public Engine::Component,
                            public Announcer,
                            public AnnouncementDisplay::AnnouncementCompleteListener {
public:
    // The Announcer overload fills this by position, so the order of the fields must match its
    // braces.
    struct Announcement {
        Engine::Ref<AnnouncementDisplay::AnnouncementMaker> announcementMaker;
        Engine::Ref<AnnouncementDisplay> announcementDisplay;
        std::string announcement;
        Mercantile::CurrencyAmount reward;
    };

    // Told once the display and the reward have been set going. The reference is to a local copy
    // in CheckForAnnouncements, so a listener that needs the announcement later must copy it.
    struct AnnounceListener {
        virtual ~AnnounceListener() = default;
        virtual void OnAnnounce(const Announcement& announcement) = 0;
    };

    static void Describe(Engine::TypeBuilder<AnnouncerHUDManager>& type);

    void AddAnnounceListener(Engine::Ref<AnnounceListener> listener) { AnnounceListeners.Add(listener); }
    void RemoveAnnounceListener(Engine::Ref<AnnounceListener> listener) { AnnounceListeners.Remove(listener); }

    void Announce(Announcement announcement);
    void Announce(Engine::Ref<AnnouncementMaker> maker, Engine::Ref<AnnouncementDisplay> display,
                  const std::string& text) override {
        // Callers of the plain Announcer interface have no reward to give, so the entry carries
        // the null amount.
        Announce({maker, display, text, Mercantile::CurrencyAmount::Null});
    }

private:
    void WhenCreated() override;
    // Drops the waiting entries and the one on show, so nothing left over starts when the manager
    // is enabled again.
    void WhenDisabled() override { announcementQueue.clear(); }
    void OnAnnouncementComplete(AnnouncementDisplay& display) override;
    void CheckForAnnouncements();
    void ShowRewardCurrency(const Mercantile::CurrencyAmount& amount) const;

    Engine::Listeners<AnnounceListener> AnnounceListeners;
    Engine::Ref<Engine::RichText> currencyText;
    Engine::Ref<Tamsel::Animatable> currencyAnimatable;
    /// The head stays here while it is shown.
    std::deque<Announcement> announcementQueue;
};
