#pragma once

#include <string>

#include "engine/base/Listeners.h"
#include "engine/content/Asset.h"

/// Where a check of a name stands.
enum class ValidationState { PASS, VALIDATING, FAIL };

void Describe(Engine::EnumBuilder<ValidationState>& type);

/// One check of a typed name, as the designers configure it. Its state is the result of its last check, and survives
/// between openings of the editor.
class Validator : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<Validator>& type);

    /// The phrase shown when the check fails, filled by the check.
    virtual std::string FailMessage() const = 0;
    virtual void Validate(const std::string& text) = 0;

    std::string failMessage;
    ValidationState isValid = ValidationState::VALIDATING;
};

/// A check made on the device, at every edit.
class ClientValidator : public Validator {
public:
    static void Describe(Engine::TypeBuilder<ClientValidator>& type);
};

/// A check that waits for an outside answer. An answer for any text but the one last sent is dropped, so that an
/// answer for an earlier text never passes a newer one.
class ServerValidator : public Validator {
public:
    struct OnServerValidatedListener {
        virtual ~OnServerValidatedListener() = default;
        virtual void OnOnServerValidated(ValidationState state) = 0;
    };

    static void Describe(Engine::TypeBuilder<ServerValidator>& type);

    void AddOnServerValidatedListener(Engine::Ref<OnServerValidatedListener> listener) { listeners.Add(listener); }
    void RemoveOnServerValidatedListener(Engine::Ref<OnServerValidatedListener> listener) {
        listeners.Remove(listener);
    }
    void TriggerOnServerValidatedListeners(ValidationState state) const {
        listeners.Trigger(&OnServerValidatedListener::OnOnServerValidated, state);
    }

    /// The text changed: no answer stands until the next check is sent.
    void Invalidate();

protected:
    /// Marks `text` as the one whose answer counts.
    void Send(const std::string& text) {
        pendingText = text;
        pending = true;
    }
    /// Whether an answer for `text` still counts; it counts once.
    bool Answers(const std::string& text);

private:
    Engine::Listeners<OnServerValidatedListener> listeners;
    std::string pendingText;
    bool pending = false;
};

/// Passes a name of `minLength` to `maxLength` characters, counted in UTF-16 units.
class LenghtLimitValidator : public ClientValidator {
public:
    static void Describe(Engine::TypeBuilder<LenghtLimitValidator>& type);

    std::string FailMessage() const override;
    void Validate(const std::string& text) override;

    int minLength = 0;
    int maxLength = 0;
};

/// Fails a name that holds any of the characters of `exceptions`.
class CharacterExceptionValidator : public ClientValidator {
public:
    static void Describe(Engine::TypeBuilder<CharacterExceptionValidator>& type);

    std::string FailMessage() const override;
    /// With no exceptions the state is left as it was.
    void Validate(const std::string& text) override;

    std::string exceptions;
};

/// Passes a name that nobody else holds, as the online identity answers.
class ExistingUsernameValidator : public ServerValidator {
public:
    static void Describe(Engine::TypeBuilder<ExistingUsernameValidator>& type);

    std::string FailMessage() const override { return composedFailMessage; }
    /// Stays validating until the identity answers, and so without one.
    void Validate(const std::string& text) override;
    void OnUsernameAvailable(const std::string& username);
    void OnUsernameTaken(const std::string& username);

    std::string composedFailMessage;
};

/// Fails a name that the profanity service masks whole.
class ProfanityValidator : public ServerValidator {
public:
    static void Describe(Engine::TypeBuilder<ProfanityValidator>& type);

    std::string FailMessage() const override { return composedFailMessage; }
    void Validate(const std::string& text) override;

    std::string connectionErrorMessage;
    std::string composedFailMessage;

private:
    void Answer(const std::string& text, bool reached, const std::string& reply);
};

/// The length of a text in UTF-16 units, as names are measured.
int Utf16Length(std::string_view text);
/// A name as it may stand inside rich text: it opens no tag.
std::string ShownAsText(std::string_view name);
