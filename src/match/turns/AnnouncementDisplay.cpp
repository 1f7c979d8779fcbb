/*
 * Plays one announcement: Show sets the text, runs the panel's clip and tells the listeners when
 * it ends. `announcing` marks the time between, and is cleared early if the component is disabled.
 */
#include "match/turns/AnnouncementDisplay.h"

#include "engine/animation/Clip.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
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
    // The flag is read and cleared in one step, so a panel with no announcement running is left
    // alone.
    if (std::exchange(announcing, false)) {
        panel->Stop();
    }
}
