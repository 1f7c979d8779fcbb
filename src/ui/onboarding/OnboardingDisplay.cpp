/*
 * `OnboardingDisplay` hears of highlights from the manager and keeps a list that pairs each target
 * with the pooled instance drawn over it. `BlockedTapDisplay` receives taps, and while that list
 * is not empty it replays the highlights' inner clips, plays a sound and shows the note of the
 * running onboarding. The list is therefore also what decides whether a tap gets an answer.
 */
#include "ui/onboarding/OnboardingDisplay.h"

#include <algorithm>

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "foundation/core/Pooler.h"
#include "ui/framework/Animatable.h"
#include "ui/onboarding/Onboard.h"

namespace {

/// How far above a tap its note stands, and how far from the screen's edges it stays, in UI units.
constexpr float kNoteRise = 260;
constexpr float kNoteMargin = 220;

}  // namespace

ULVARO_REGISTER(OnboardingDisplay);
ULVARO_REGISTER(BlockedTapDisplay);

void OnboardingDisplay::Describe(Engine::TypeBuilder<OnboardingDisplay>& /*type*/) {}

void OnboardingDisplay::WhenCreated() {
    OnboardingManager::Instance()->AddHighlightListener(this);
}

void OnboardingDisplay::OnHighlight(Engine::Rect& target, Engine::Ref<Tamsel::Animatable> highlighter) {
    if (!highlighter) {
        return;
    }
    // Clears an earlier highlight of the same target, so a target has at most one entry and
    // `OnUnHighlight` can stop at the first match.
    OnUnHighlight(target);
    const auto instance = Zezideda::Pooler::Instantiate(*highlighter, GetNode());
    instance->GetNode().SetPosition(target.GetNode().Position());
    instance->GetNode().SetLocalScale(Engine::Vec3::All(1));
    instance->PlayForward();
    highlights.push_back({target, instance});
}

void OnboardingDisplay::OnUnHighlight(Engine::Rect& target) {
    const auto entry = std::ranges::find_if(highlights, [&](const Highlight& each) { return each.target == &target; });
    if (entry == highlights.end()) {
        return;
    }
    // Copied out because erasing invalidates `entry`, while the callback still needs the instance
    // once the reverse clip has ended.
    const auto instance = entry->instance;
    // Erased before the clip ends, so `IsShowingHighlight` and `Beckon` leave out a highlight that
    // is on its way out, and it no longer follows its target.
    highlights.erase(entry);
    instance->PlayReverse().Then(*instance, [instance] { Zezideda::Pooler::Destroy(instance->GetNode()); });
}

// Positions are copied every frame because the instances lie below this node, not below their
// buttons, and would stay behind when a button moves.
void OnboardingDisplay::EachLateFrame() {
    for (const auto& [target, instance] : highlights) {
        if (target) {
            instance->GetNode().SetPosition(target->GetNode().Position());
        }
    }
}

void OnboardingDisplay::Beckon() {
    for (const auto& highlight : highlights) {
        for (const auto& animatable : highlight.instance->GetNode().FindAllBelow<Tamsel::Animatable>()) {
            // The search can return the instance's own `Animatable`, whose clip makes the
            // highlight appear. It is passed over, and the first other one is played.
            if (animatable != highlight.instance) {
                animatable->Play();
                break;
            }
        }
    }
}

void BlockedTapDisplay::Describe(Engine::TypeBuilder<BlockedTapDisplay>& type) {
    type.Field("sound", &BlockedTapDisplay::sound)
        .Field("note", &BlockedTapDisplay::note)
        .Field("noteText", &BlockedTapDisplay::noteText)
        .Field("noteSeconds", &BlockedTapDisplay::noteSeconds, Engine::AtLeast{0});
}

void BlockedTapDisplay::OnPointerDown(const Engine::PointerEvent& event) {
    const auto display = Engine::FindInScene<OnboardingDisplay>();
    if (display && display->IsShowingHighlight()) {
        display->Beckon();
        sound.Play();
        ShowNote(event);
    }
}

void BlockedTapDisplay::ShowNote(const Engine::PointerEvent& event) {
    const auto manager = OnboardingManager::Instance();
    const auto onboard = manager ? manager->ShowingOnboard() : nullptr;
    // The note is optional: without a bubble, a text, a running onboarding or words to show, the
    // tap still gets its sound and beckoning.
    if (!note || !noteText || !onboard || onboard->HeldNote().empty()) {
        return;
    }
    // Ends the countdown of an earlier note. Otherwise, with 2.5 seconds to show, a second tap
    // after 2 seconds would see its note vanish half a second later.
    hiding.Stop();
    noteText->SetText(onboard->HeldNote());
    // Above the tap, so that the finger does not cover it, and within the screen.
    const Engine::Vec3 tapped = note->Parent()->WorldToLocal().Point(event.position);
    float y = tapped.y + kNoteRise;
    if (const auto screen = note->Parent()->GetRect(); screen && note->GetRect()) {
        // The farthest the note's middle may lie from the parent's origin, up or down. With a
        // parent 1920 high and a note 200 high, that is 860 - 220 = 640, so a tap at 500 asks for
        // 760 and gets 640.
        const float room = (screen->Size().y - note->GetRect()->Size().y) / 2 - kNoteMargin;
        y = std::clamp(y, -room, room);
    }
    // Only the height follows the tap; sideways the note stays at the parent's origin.
    note->SetLocalPosition({0, y, 0});
    note->SetActive(true);
    if (const auto appear = note->Find<Tamsel::Animatable>()) {
        appear->Play();
    }
    hiding = RunAfter(noteSeconds, [this] { note->SetActive(false); });
}
