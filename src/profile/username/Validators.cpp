/*
 * Judges a typed username, either on the spot or by asking a service. The length and character
 * checks settle `isValid` before `Validate` returns. The server checks mark the text with `Send`,
 * and each reply must then get past `Answers` before it may change the state, refill the failure
 * phrase or notify listeners. Lengths are counted in UTF-16 units throughout, and names pass
 * through `ShownAsText` before they enter a phrase.
 */
#include "profile/username/Validators.h"

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/services/Profanity.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "profile/player/OnlineIdentity.h"

namespace {

/// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
    // The pieces are views into `text`, so the caller's text must outlive them. An empty text
    // gives an empty list.
    std::vector<std::string_view> characters;
    std::size_t start = 0;
    for (std::size_t index = 1; index <= text.size(); ++index) {
        // A byte of the form 10xxxxxx continues a character; any other byte starts the next one.
        // The end test comes first so that `text[index]` is never read past the last byte. For
        // "aé" (61 C3 A9) the cuts fall at 1 and 3, giving "a" and "é".
        if (index == text.size() || (static_cast<unsigned char>(text[index]) & 0xC0U) != 0x80U) {
            characters.push_back(text.substr(start, index - start));
            start = index;
        }
    }
    return characters;
}

}  // namespace

int Utf16Length(std::string_view text) {
    int units = 0;
    for (const std::string_view character : Characters(text)) {
        // A lead byte of F0 or more opens a four-byte character, which UTF-16 writes as a
        // surrogate pair. So "é" counts 1 and an emoji such as U+1F600 counts 2. Pieces are never
        // empty, which keeps `front()` valid.
        units += static_cast<unsigned char>(character.front()) >= 0xF0U ? 2 : 1;
    }
    return units;
}

std::string ShownAsText(std::string_view name) {
    std::string shown;
    // Going byte by byte is enough, since in UTF-8 the byte of '<' never occurs inside a longer
    // character.
    for (const char c : name) {
        // A single left-pointing angle quotation mark looks the part and opens no tag.
        shown += c == '<' ? std::string("\u2039") : std::string(1, c);
    }
    return shown;
}

void Describe(Engine::EnumBuilder<ValidationState>& type) {
    type.Names({"PASS", "VALIDATING", "FAIL"});
}

void Validator::Describe(Engine::TypeBuilder<Validator>& type) {
    type.Field("failMessage", &Validator::failMessage, Redadaz::TranslateField{})
        .Field("isValid", &Validator::isValid, Engine::Transient{});
}

void ClientValidator::Describe(Engine::TypeBuilder<ClientValidator>& type) {
    type.Base<Validator>();
}

void ServerValidator::Describe(Engine::TypeBuilder<ServerValidator>& type) {
    type.Base<Validator>();
}

// Clearing `pending` drops a reply still on its way, even one for the very text that was last
// sent.
void ServerValidator::Invalidate() {
    isValid = ValidationState::VALIDATING;
    pending = false;
}

bool ServerValidator::Answers(const std::string& text) {
    // After `Send("ann")` and `Send("anna")`, a reply for "ann" is refused and leaves the wait
    // open; the one for "anna" is accepted and closes it, so a repeat is refused.
    if (!pending || text != pendingText) {
        return false;
    }
    pending = false;
    return true;
}

ULVARO_REGISTER(LenghtLimitValidator);

void LenghtLimitValidator::Describe(Engine::TypeBuilder<LenghtLimitValidator>& type) {
    type.Base<ClientValidator>()
        .Field("minLength", &LenghtLimitValidator::minLength)
        .Field("maxLength", &LenghtLimitValidator::maxLength);
}

std::string LenghtLimitValidator::FailMessage() const {
    return Redadaz::Combiner::Combine(failMessage, {std::to_string(minLength), std::to_string(maxLength)});
}

// Both limits are inclusive. With limits 3 and 5, two emoji measure 4 units and pass, though they
// are only two characters.
void LenghtLimitValidator::Validate(const std::string& text) {
    const int length = Utf16Length(text);
    isValid = length >= minLength && length <= maxLength ? ValidationState::PASS : ValidationState::FAIL;
}

ULVARO_REGISTER(CharacterExceptionValidator);

void CharacterExceptionValidator::Describe(Engine::TypeBuilder<CharacterExceptionValidator>& type) {
    type.Base<ClientValidator>().Field("exceptions", &CharacterExceptionValidator::exceptions);
}

std::string CharacterExceptionValidator::FailMessage() const {
    std::string listed;
    for (const std::string_view character : Characters(exceptions)) {
        // The separator is chosen before the append, so none leads the list: exceptions "<&" are
        // shown as "‹ &".
        listed += (listed.empty() ? "" : " ") + ShownAsText(character);
    }
    return Redadaz::Combiner::Combine(failMessage, listed);
}

void CharacterExceptionValidator::Validate(const std::string& text) {
    for (const std::string_view character : Characters(exceptions)) {
        // A byte search suffices, because one whole UTF-8 character can't match in the middle of
        // another.
        if (text.find(character) != std::string::npos) {
            isValid = ValidationState::FAIL;
            return;
        }
        isValid = ValidationState::PASS;
    }
}

ULVARO_REGISTER(ExistingUsernameValidator);

void ExistingUsernameValidator::Describe(Engine::TypeBuilder<ExistingUsernameValidator>& type) {
    type.Base<ServerValidator>().Field("composedFailMessage", &ExistingUsernameValidator::composedFailMessage,
                                       Engine::Transient{});
}

void ExistingUsernameValidator::Validate(const std::string& text) {
    Engine::Log::Info("Sent check username");
    isValid = ValidationState::VALIDATING;
    // Marked before the request goes out, so that a reply given during the call itself would still
    // be accepted.
    Send(text);
    if (auto* identity = Engine::Provided<OnlineIdentity>()) {
        identity->CheckUsername(text, Engine::TiedTo(*this, [this](const std::string& name, bool available) {
                                    if (available) {
                                        OnUsernameAvailable(name);
                                    } else {
                                        OnUsernameTaken(name);
                                    }
                                }));
    }
}

void ExistingUsernameValidator::OnUsernameAvailable(const std::string& username) {
    Engine::Log::Info("Received available");
    if (!Answers(username)) {
        return;
    }
    isValid = ValidationState::PASS;
    TriggerOnServerValidatedListeners(isValid);
}

void ExistingUsernameValidator::OnUsernameTaken(const std::string& username) {
    Engine::Log::Info("Received taken");
    if (!Answers(username)) {
        return;
    }
    const auto* identity = Engine::Provided<OnlineIdentity>();
    // A name reported as taken still passes when the player is the one who holds it.
    const bool own = identity != nullptr && identity->Username() == username;
    isValid = own ? ValidationState::PASS : ValidationState::FAIL;
    // Composed before the listeners are told, so that one reading `FailMessage` gets the phrase
    // for this name.
    composedFailMessage = Redadaz::Combiner::Combine(failMessage, ShownAsText(username));
    TriggerOnServerValidatedListeners(isValid);
}

ULVARO_REGISTER(ProfanityValidator);

void ProfanityValidator::Describe(Engine::TypeBuilder<ProfanityValidator>& type) {
    type.Base<ServerValidator>()
        .Field("connectionErrorMessage", &ProfanityValidator::connectionErrorMessage, Redadaz::TranslateField{})
        .Field("composedFailMessage", &ProfanityValidator::composedFailMessage, Engine::Transient{});
}

void ProfanityValidator::Validate(const std::string& text) {
    // Must come before the service is looked up: the reply made up below for a missing service
    // also has to get past `Answers`.
    Send(text);
    Engine::Log::Info("Sent profanity confirmation");
    auto* service = Engine::Provided<Engine::ProfanityService>();
    if (service == nullptr) {
        // Without a service the check ends within this call, as a failed connection.
        Answer(text, false, {});
        return;
    }
    // `text` is captured by copy, because the reply may come after the caller's string is gone,
    // and `Answers` needs the text that was asked about.
    service->Check(text, Engine::TiedTo(*this, [this, text](const Engine::HttpResponse& response) {
                       Answer(text, response.Succeeded(), response.body);
                   }));
}

void ProfanityValidator::Answer(const std::string& text, bool reached, const std::string& reply) {
    Engine::Log::Info("Received profanity confirmation");
    if (!Answers(text)) {
        return;
    }
    if (!reached) {
        isValid = ValidationState::FAIL;
        composedFailMessage = connectionErrorMessage;
    } else {
        // Only a name masked whole fails.
        const std::string masked(static_cast<std::size_t>(Utf16Length(text)), '*');
        // The reply is searched for a run of asterisks as long as the name. For "abc", a reply
        // holding "***" fails it, while "a*c" passes. An empty text makes an empty mask, which is
        // found in any reply, so it fails.
        isValid = reply.find(masked) != std::string::npos ? ValidationState::FAIL : ValidationState::PASS;
        composedFailMessage = Redadaz::Combiner::Combine(failMessage, ShownAsText(text));
    }
    TriggerOnServerValidatedListeners(isValid);
}
