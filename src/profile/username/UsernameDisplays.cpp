/*
 * Lets the player see and edit the username. A tap on the shown name finds the edit popup, which
 * fills in the current name and, on confirmation, hands the typed one to the online identity.
 * During typing the validators' results are summed up into one state that drives the confirm
 * button, the icons and the message. The name and the settings button are redrawn when enabled and
 * when the identity reports an update; the first-time panel is set once, at the start.
 */
#include "profile/username/UsernameDisplays.h"

#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "game/campaign/ChallengeManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/OnlineIdentity.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(ValidateDisplay);
ULVARO_REGISTER(EditUsernameDisplay);
ULVARO_REGISTER(UsernameDisplay);
ULVARO_REGISTER(ChangeUsernameSettingsButtonDisplay);
ULVARO_REGISTER(FirstTimeEditNameDisplay);

namespace {

/// How long after opening the popup the typing goes into its field.
constexpr float kSelectDelay = 0.5F;

}  // namespace

void ValidateDisplay::Describe(Engine::TypeBuilder<ValidateDisplay>& type) {
    type.Field("inputToValidate", &ValidateDisplay::inputToValidate)
        .Field("validationMessageDisplay", &ValidateDisplay::validationMessageDisplay)
        .Field("submitButton", &ValidateDisplay::submitButton)
        .Field("confirmIcon", &ValidateDisplay::confirmIcon)
        .Field("noConfirmIcon", &ValidateDisplay::noConfirmIcon)
        .Field("validating", &ValidateDisplay::validating)
        .Field("serverValidationWaitTime", &ValidateDisplay::serverValidationWaitTime, Engine::AtLeast{0})
        .Field("validators", &ValidateDisplay::validators)
        .Field("valid", &ValidateDisplay::valid, Engine::Transient{});
}

// The device checks are subscribed before the handler that sums up the results. This counts on
// handlers running in the order in which they were added: otherwise the sum would use results for
// the previous text.
void ValidateDisplay::WhenStarted() {
    if (!inputToValidate->GetText().empty()) {
        valid = ValidationState::VALIDATING;
    }
    for (const Engine::Ref<Validator>& validator : validators) {
        if (const auto client = validator.As<ClientValidator>()) {
            inputToValidate->valueChanged.Add(*this, [this, client](const std::string& text) {
                // The captured reference was known to be set when subscribing, so it is tested
                // again at each edit.
                if (client) {
                    CheckOnDevice(*client, text);
                }
            });
        } else if (const auto server = validator.As<ServerValidator>()) {
            server->AddOnServerValidatedListener(this);
        }
    }
    inputToValidate->valueChanged.Add(*this, [this](const std::string& text) {
        // The outside results are invalidated before the message is worked out, so that a pass for
        // the old text does not enable the button for the new one.
        ResetServerValidation(text);
        UpdateValidationMessage(text);
    });
    // No edit has happened yet, so this shows the state in which the validators start, without
    // running a check.
    UpdateValidationMessage(inputToValidate->GetText());
}

// Runs once per device validator at each edit. If A failed last and still fails, the calls for A
// and for B both stop at A, and its message stays. Once A passes, B is checked too, and takes A's
// place if it fails. The remembered validator is replaced but not cleared, which costs just a
// repeated check.
void ValidateDisplay::CheckOnDevice(ClientValidator& validator, const std::string& text) {
    // While the check that failed last still fails, the others wait.
    if (failedValidator) {
        failedValidator->Validate(text);
        if (failedValidator->isValid == ValidationState::FAIL) {
            return;
        }
    }
    validator.Validate(text);
    if (validator.isValid == ValidationState::FAIL) {
        failedValidator = &validator;
    }
}

// Each edit cancels the waiting check and starts the wait again. With a wait of 1 second, edits at
// 0, 0.4 and 0.8 seconds lead to one round of outside checks, at 1.8.
void ValidateDisplay::ResetServerValidation(const std::string& /*text*/) {
    pendingServerValidation.Stop();
    for (const Engine::Ref<Validator>& validator : validators) {
        if (const auto server = validator.As<ServerValidator>()) {
            server->Invalidate();
        }
    }
    pendingServerValidation = RunAfter(serverValidationWaitTime, [this] { ValidateServer(); });
}

void ValidateDisplay::ValidateServer() {
    // A text that already failed is not sent to the outside checks.
    if (valid == ValidationState::FAIL) {
        return;
    }
    const std::string text = inputToValidate->GetText();
    for (const Engine::Ref<Validator>& validator : validators) {
        if (const auto server = validator.As<ServerValidator>()) {
            server->Validate(text);
        }
    }
}

// The reported state is one validator's answer, so it is not used alone: the sum is taken again
// over the whole list.
void ValidateDisplay::OnOnServerValidated(ValidationState /*state*/) {
    UpdateValidationMessage(inputToValidate->GetText());
}

void ValidateDisplay::UpdateValidationMessage(const std::string& /*text*/) {
    if (validationMessageDisplay) {
        validationMessageDisplay->SetText("");
    }
    // The loop ends at the first validator that has not passed, so the state is a pass only if the
    // whole list passed. With pass, validating, fail in that order the result is validating, and
    // the failure behind it shows no message yet.
    for (const Engine::Ref<Validator>& validator : validators) {
        valid = validator->isValid;
        if (valid == ValidationState::FAIL && validationMessageDisplay) {
            validationMessageDisplay->SetText(validator->FailMessage());
        }
        if (valid != ValidationState::PASS) {
            break;
        }
    }
    // The parts below are optional, and one that is not set is passed over.
    const bool passed = valid == ValidationState::PASS;
    if (submitButton) {
        submitButton->SetInteractable(passed);
    }
    if (confirmIcon) {
        confirmIcon->SetActive(passed);
    }
    if (noConfirmIcon) {
        noConfirmIcon->SetActive(!passed);
    }
    if (validating) {
        validating->SetActive(valid == ValidationState::VALIDATING);
    }
}

void EditUsernameDisplay::Describe(Engine::TypeBuilder<EditUsernameDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("editUsernameInput", &EditUsernameDisplay::editUsernameInput)
        .Method("DisplayEdit", &EditUsernameDisplay::DisplayEdit)
        .Method("OnTapConfirm", &EditUsernameDisplay::OnTapConfirm);
}

// Without an identity or a name the field keeps the text it had, and the popup opens all the same.
void EditUsernameDisplay::DisplayEdit() {
    if (const auto* identity = Engine::Provided<OnlineIdentity>()) {
        if (const auto name = identity->Username()) {
            editUsernameInput->SetText(*name);
        }
    }
    Display();
    RunAfter(kSelectDelay, [this] {
        // Typing into a popup closed meanwhile would go into a hidden field.
        if (IsDisplayed()) {
            editUsernameInput->Select();
        }
    });
}

// The name is not checked here: that is left to ValidateDisplay, which keeps its submit button off
// until the checks pass. The popup closes even when there is no identity to take the name.
void EditUsernameDisplay::OnTapConfirm() {
    if (auto* identity = Engine::Provided<OnlineIdentity>()) {
        identity->UpdateUsername(GetNewUsername());
    }
    Close();
}

std::string EditUsernameDisplay::GetNewUsername() const {
    return editUsernameInput->GetText();
}

void UsernameDisplay::Describe(Engine::TypeBuilder<UsernameDisplay>& type) {
    type.Field("usernameText", &UsernameDisplay::usernameText).Method("OnTapEdit", &UsernameDisplay::OnTapEdit);
}

// This only subscribes; the first drawing comes from WhenEnabled. If no identity is provided by
// now, later updates are not heard, and the text is refreshed on enabling alone.
void UsernameDisplay::WhenStarted() {
    if (auto* identity = Engine::Provided<OnlineIdentity>()) {
        identity->AddIdentityUpdatedListener(*this, Engine::TiedTo(*this, [this] { UpdateDisplay(); }));
    }
}

void UsernameDisplay::UpdateDisplay() {
    const auto* identity = Engine::Provided<OnlineIdentity>();
    // A missing identity and a missing name are treated alike: the label keeps its text.
    if (const auto name = identity != nullptr ? identity->Username() : std::nullopt) {
        usernameText->SetText(ShownAsText(*name));
    }
}

void UsernameDisplay::OnTapEdit() {
    // The popup may be inactive while closed, and a search of active objects alone would miss it.
    if (const auto editor = Engine::FindInScene<EditUsernameDisplay>(Engine::Include::Inactive)) {
        editor->DisplayEdit();
    }
}

void ChangeUsernameSettingsButtonDisplay::Describe(Engine::TypeBuilder<ChangeUsernameSettingsButtonDisplay>& type) {
    type.Field("unlockLevel", &ChangeUsernameSettingsButtonDisplay::unlockLevel)
        .Field("changeUsernameEnabled", &ChangeUsernameSettingsButtonDisplay::changeUsernameEnabled)
        .Field("changeUsernameDisabled", &ChangeUsernameSettingsButtonDisplay::changeUsernameDisabled);
}

void ChangeUsernameSettingsButtonDisplay::WhenStarted() {
    if (auto* identity = Engine::Provided<OnlineIdentity>()) {
        identity->AddIdentityUpdatedListener(*this, Engine::TiedTo(*this, [this] { UpdateDisplay(); }));
    }
}

void ChangeUsernameSettingsButtonDisplay::UpdateDisplay() {
    const auto* identity = Engine::Provided<OnlineIdentity>();
    const auto challenges = ChallengeManager::Instance();
    // The manager is tested before its level is read. With an unlock level of 5, a connected
    // player at level 4 sees the disabled node and one at level 5 the enabled one.
    const bool enabled = identity != nullptr && identity->IsConnected() && challenges &&
                         challenges->CurrentChallengerLevel() >= unlockLevel;
    changeUsernameEnabled->SetActive(enabled);
    changeUsernameDisabled->SetActive(!enabled);
}

void FirstTimeEditNameDisplay::Describe(Engine::TypeBuilder<FirstTimeEditNameDisplay>& type) {
    type.Field("panel", &FirstTimeEditNameDisplay::panel);
}

// The flag is read at the start and not followed, so a name chosen later does not hide the panel
// from here.
void FirstTimeEditNameDisplay::WhenStarted() {
    panel->SetActive(!CharacterManager::Player().changedPlayerUsername);
}
