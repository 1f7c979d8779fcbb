/*
 * Turns the last failure of the backend login into one of three translated texts and puts it on
 * the note. The choice is made on enabling and again after each login result, which arrives
 * through the listener kept with the auth while the component is enabled.
 */
#include "online/backend/ConnectionTroubleNote.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/services/Http.h"
#include "foundation/localization/TranslateField.h"
#include "online/backend/BackendManager.h"

ULVARO_REGISTER(ConnectionTroubleNote);

namespace {

// Null where there is no backend manager, so callers test it before use.
Engine::Ref<BackendAuth> Auth() {
    const auto manager = BackendManager::Instance();
    return manager ? manager->Auth : Engine::Ref<BackendAuth>();
}

}  // namespace

void ConnectionTroubleNote::Describe(Engine::TypeBuilder<ConnectionTroubleNote>& type) {
    type.Field("note", &ConnectionTroubleNote::note)
        .Field("retrying", &ConnectionTroubleNote::retrying, Redadaz::TranslateField{})
        .Field("untrusted", &ConnectionTroubleNote::untrusted, Redadaz::TranslateField{})
        .Field("inTheClear", &ConnectionTroubleNote::inTheClear, Redadaz::TranslateField{});
}

void ConnectionTroubleNote::WhenEnabled() {
    // The flag keeps one enable from adding a second listener. Without an auth nothing is
    // registered, and the text chosen below stays until the next enable.
    if (const auto auth = Auth(); auth && !listening) {
        auth->AddLoginListener(this);
        listening = true;
    }
    Show();
}

void ConnectionTroubleNote::WhenDisabled() {
    if (const auto auth = Auth(); auth && listening)
        auth->RemoveLoginListener(this);
    // Cleared even where the auth is gone, so that the next enable registers anew.
    listening = false;
}

void ConnectionTroubleNote::Show() {
    if (!note)
        return;
    const auto auth = Auth();
    const std::string failure = auth ? auth->LastFailure : std::string();
    if (failure == Engine::HttpFailures::kUntrustedCertificate) {
        note->SetText(untrusted);
    } else if (failure == Engine::HttpFailures::kInTheClear) {
        note->SetText(inTheClear);
    } else {
        note->SetText(retrying);
    }
}
