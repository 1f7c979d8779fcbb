#include "game/match/hud/AnnouncerHUDManager.h"

#include "engine/animation/Clip.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(AnnouncementDisplay);

void AnnouncementDisplay::Describe(Engine::TypeBuilder<AnnouncementDisplay>& type) {
    type.Field("showAnimation", &AnnouncementDisplay::showAnimation)
        .Field("announcementText", &AnnouncementDisplay::announcementText)
        .Field("panel", &AnnouncementDisplay::panel);
}

void AnnouncementDisplay::Show(const std::string& announcement) {
    announcing = true;
    announcementText->SetText(announcement);
    panel->Play(showAnimation).Then(*this, [this] {
        announcing = false;  // First, so that the next announcement may use this display too.
        AnnouncementCompleteListeners.Trigger(&AnnouncementCompleteListener::OnAnnouncementComplete, *this);
    });
}

void AnnouncementDisplay::WhenDisabled() {
    if (std::exchange(announcing, false)) {
        panel->Stop();
    }
}

ULVARO_REGISTER(AnnouncerHUDManager);

void AnnouncerHUDManager::Describe(Engine::TypeBuilder<AnnouncerHUDManager>& type) {
    type.Field("currencyText", &AnnouncerHUDManager::currencyText)
        .Field("currencyAnimatable", &AnnouncerHUDManager::currencyAnimatable);
}

void AnnouncerHUDManager::WhenCreated() {
    for (const auto& announcer : GetNode().FindAllBelow<AnnouncementDisplay>()) {
        announcer->AddAnnouncementCompleteListener(this);
    }
}

void AnnouncerHUDManager::Announce(Announcement announcement) {
    if (IsActiveAndEnabled()) {
        announcementQueue.push_back(std::move(announcement));
        CheckForAnnouncements();
    }
}

void AnnouncerHUDManager::CheckForAnnouncements() {
    if (announcementQueue.empty() || announcementQueue.front().announcementDisplay->IsAnnouncing()) {
        return;
    }
    const Announcement head = announcementQueue.front();
    head.announcementDisplay->Show(head.announcement);
    ShowRewardCurrency(head.reward);
    AnnounceListeners.Trigger(&AnnounceListener::OnAnnounce, head);
}

void AnnouncerHUDManager::OnAnnouncementComplete(AnnouncementDisplay& /*display*/) {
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
