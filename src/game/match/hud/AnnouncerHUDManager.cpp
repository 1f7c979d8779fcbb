/*
 * Plays queued announcements one after another. Announce adds to the queue, CheckForAnnouncements
 * shows the head if its display is idle, and the display's completion removes that head and starts
 * the next.
 */
#include "game/match/hud/AnnouncerHUDManager.h"

#include "engine/animation/Clip.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(AnnouncerHUDManager);

void AnnouncerHUDManager::Describe(Engine::TypeBuilder<AnnouncerHUDManager>& type) {
    type.Field("currencyText", &AnnouncerHUDManager::currencyText)
        .Field("currencyAnimatable", &AnnouncerHUDManager::currencyAnimatable);
}

void AnnouncerHUDManager::WhenCreated() {
    // Announcements must use a display found here, since only a completion heard from one of these
    // moves the queue on.
    for (const auto& announcer : GetNode().FindAllBelow<AnnouncementDisplay>()) {
        announcer->AddAnnouncementCompleteListener(this);
    }
}

void AnnouncerHUDManager::Announce(Announcement announcement) {
    // While the manager is disabled, an announcement is dropped and not kept for later.
    if (IsActiveAndEnabled()) {
        announcementQueue.push_back(std::move(announcement));
        CheckForAnnouncements();
    }
}

void AnnouncerHUDManager::CheckForAnnouncements() {
    if (announcementQueue.empty() || announcementQueue.front().announcementDisplay->IsAnnouncing()) {
        return;
    }
    // A copy, so that the calls below still have a valid entry if one of them changes the queue.
    const Announcement head = announcementQueue.front();
    head.announcementDisplay->Show(head.announcement);
    ShowRewardCurrency(head.reward);
    AnnounceListeners.Trigger(&AnnounceListener::OnAnnounce, head);
}

void AnnouncerHUDManager::OnAnnouncementComplete(AnnouncementDisplay& /*display*/) {
    // WhenDisabled may have emptied the queue while a display was still busy, and pop_front on an
    // empty deque is undefined.
    if (!announcementQueue.empty()) {
        announcementQueue.pop_front();
    }
    CheckForAnnouncements();
}

void AnnouncerHUDManager::ShowRewardCurrency(const Mercantile::CurrencyAmount& amount) const {
    if (amount.value != 0) {
        currencyText->SetText("+" + amount.ToString());
        currencyAnimatable->Play();
    }
}
