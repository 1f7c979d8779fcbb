/*
 * Declares the look buttons of the first avatar setup and the manager that listens both to them
 * and to the colour swatches. A choice of either kind activates one shared node, and that node's
 * state decides whether the confirm button is enabled and whether a tap on it counts.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Listeners.h"
#include "profile/avatars/Look.h"
#include "profile/customization/ColorSelectSetDisplay.h"
#include "ui/framework/ButtonAnimatable.h"
#include "ui/widgets/SelectableDisplay.h"

class Onboard;

/// One ready-made look that a new player can start from.
class GenderAvatarOnboardButton : public Engine::Component, public SelectableDisplay::Selectable {
public:
    class GenderSelectedListener {
    public:
        virtual ~GenderSelectedListener() = default;
        virtual void OnGenderSelected() = 0;
    };

    static void Describe(Engine::TypeBuilder<GenderAvatarOnboardButton>& type);

    /// This look itself becomes the player's current look.
    void OnSelect() override;
    bool IsSelectable() override { return true; }
    void OnDisplaySelect() override {}

    void AddGenderSelectedListener(Engine::Ref<GenderSelectedListener> listener) { listeners.Add(listener); }
    void RemoveGenderSelectedListener(Engine::Ref<GenderSelectedListener> listener) { listeners.Remove(listener); }
    void TriggerGenderSelectedListeners() const { listeners.Trigger(&GenderSelectedListener::OnGenderSelected); }

    // Left empty, the button does nothing when selected.
    std::shared_ptr<Look> look;

private:
    Engine::Listeners<GenderSelectedListener> listeners;
};

/// Leads a new player through choosing a look and then a face colour; each step's confirm works once a choice is made.
class AvatarSetupOnboardManager : public Engine::Component,
                                  public GenderAvatarOnboardButton::GenderSelectedListener,
                                  public Tamsel::ButtonAnimatable::StatusProvider,
                                  public ColorSelectSetDisplay::ColorChangedListener {
public:
    static void Describe(Engine::TypeBuilder<AvatarSetupOnboardManager>& type);

    void OnGenderSelected() override;
    void OnColorChanged() override;
    Tamsel::ButtonAnimatable::Status GetStatus() override;
    void OnTapConfirm();

private:
    void WhenCreated() override;

    // Optional: without it a confirm still shows the face colours and locks itself again.
    Engine::Ref<Onboard> onboard;
    Engine::Ref<Engine::Node> genderPage;
    // Active from a choice until the next confirm; while it is unset or inactive in the scene, the
    // status is Disabled.
    Engine::Ref<Engine::Node> validConfirm;
    // Looked up once below this node; it stays null when there is none, and confirming then skips
    // the colours.
    Engine::Ref<ColorSelectSetDisplay> colorSelectSetDisplay;
    // Gathered once on creation, so a button added later is not listened to.
    std::vector<Engine::Ref<GenderAvatarOnboardButton>> genderButtons;
};
