#pragma once

#include <deque>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "game/engine/turns/Announcer.h"
#include "goods/wallet/CurrencyAmount.h"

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
    bool announcing = false;
};

/// Shows the announcements of a game one at a time, in the order they came, each with its reward.
class AnnouncerHUDManager : public Engine::Component,
                            public Announcer,
                            public AnnouncementDisplay::AnnouncementCompleteListener {
public:
    struct Announcement {
        Engine::Ref<AnnouncementDisplay::AnnouncementMaker> announcementMaker;
        Engine::Ref<AnnouncementDisplay> announcementDisplay;
        std::string announcement;
        Mercantile::CurrencyAmount reward;
    };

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
        Announce({maker, display, text, Mercantile::CurrencyAmount::Null});
    }

private:
    void WhenCreated() override;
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
