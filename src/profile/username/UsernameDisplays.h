#pragma once

#include "engine/scene/Routine.h"
#include "profile/username/Validators.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Button;
class InputField;
class Label;
}  // namespace Engine

/// Checks the typed name in the edit popup as it changes: the checks on the device at every edit, the outside checks
/// once the typing has paused. The confirm button works only while every check passes.
class ValidateDisplay : public Engine::Component, public ServerValidator::OnServerValidatedListener {
public:
    static void Describe(Engine::TypeBuilder<ValidateDisplay>& type);

    void ResetServerValidation(const std::string& text);
    void ValidateServer();
    void OnOnServerValidated(ValidationState state) override;
    void UpdateValidationMessage(const std::string& text);

    Engine::Ref<Engine::InputField> inputToValidate;
    Engine::Ref<Engine::Label> validationMessageDisplay;
    Engine::Ref<Engine::Button> submitButton;
    Engine::Ref<Engine::Node> confirmIcon;
    Engine::Ref<Engine::Node> noConfirmIcon;
    Engine::Ref<Engine::Node> validating;
    float serverValidationWaitTime = 1;
    /// In the order in which their messages count.
    std::vector<Engine::Ref<Validator>> validators;
    ValidationState valid = ValidationState::VALIDATING;
    Engine::Ref<ClientValidator> failedValidator;

private:
    void WhenStarted() override;
    void CheckOnDevice(ClientValidator& validator, const std::string& text);

    Engine::RoutineHandle pendingServerValidation;
};

/// The popup in which the player edits the username.
class EditUsernameDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<EditUsernameDisplay>& type);

    /// Opens with the current name, and puts the typing there half a second later if still open.
    void DisplayEdit();
    /// Hands the name to the online identity, which stores it; the popup closes at once.
    void OnTapConfirm();
    std::string GetNewUsername() const;

    Engine::Ref<Engine::InputField> editUsernameInput;
};

/// Shows the player's username, as text that no markup in it can change.
class UsernameDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UsernameDisplay>& type);

    void UpdateDisplay();
    void OnTapEdit();

    Engine::Ref<Engine::Label> usernameText;

private:
    void WhenStarted() override;
    void WhenEnabled() override { UpdateDisplay(); }
};

/// The settings button of the name: usable while connected and from a campaign level on.
class ChangeUsernameSettingsButtonDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ChangeUsernameSettingsButtonDisplay>& type);

    void UpdateDisplay();

    int unlockLevel = 0;
    Engine::Ref<Engine::Node> changeUsernameEnabled;
    Engine::Ref<Engine::Node> changeUsernameDisabled;

private:
    void WhenStarted() override;
    void WhenEnabled() override { UpdateDisplay(); }
};

/// Points a player who never chose a name to where it is edited.
class FirstTimeEditNameDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FirstTimeEditNameDisplay>& type);

    Engine::Ref<Engine::Node> panel;

private:
    void WhenStarted() override;
};
