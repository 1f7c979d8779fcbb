/*
 * Enabled hosts enter a shared list, and the fader reads it each frame to place the bar and to
 * show or hide it.
 */
#include "economy/boxes/StarBarHost.h"

#include "engine/base/Listeners.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace {

using Hosts = Engine::Listeners<StarBarHost>;

constexpr float kFadeTime = 0.15f;

}  // namespace

ULVARO_REGISTER(StarBarHost);

void StarBarHost::Describe(Engine::TypeBuilder<StarBarHost>& type) {
    type.Field("lift", &StarBarHost::lift);
}

void StarBarHost::WhenEnabled() {
    Engine::Shared<Hosts>().Add(this);
}

void StarBarHost::WhenDisabled() {
    Engine::Shared<Hosts>().Remove(this);
}

ULVARO_REGISTER(StarBarFader);

void StarBarFader::Describe(Engine::TypeBuilder<StarBarFader>& /*type*/) {}

void StarBarFader::EachFrame() {
    // The host enabled last decides. Moving by the difference keeps the node's own offset: from
    // lift 10 to 40 it rises 30. Without hosts the old lift stays, so the bar fades out where it
    // stands.
    if (const auto hosts = Engine::Shared<Hosts>().Copy(); !hosts.empty() && hosts.back()->lift != lift) {
        GetNode().SetLocalPosition(GetNode().LocalPosition() + Engine::Vec3{0, hosts.back()->lift - lift});
        lift = hosts.back()->lift;
    }
    auto& group = *GetNode().Find<Engine::CanvasGroup>();
    group.hitTarget = !Engine::Shared<Hosts>().IsEmpty();
    // A full fade takes 0.15 seconds, so a frame of 0.03 moves alpha by 0.2.
    group.alpha = Engine::Clamp01(group.alpha + (group.hitTarget ? 1.0f : -1.0f) * Engine::Time::Delta() / kFadeTime);
}
