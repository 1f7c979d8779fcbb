#include "online/plexo/Expirable.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "wire/Database.h"

void Expirable::Describe(Engine::TypeBuilder<Expirable>& type) {
    type.Base<SelfSerializer>()
        .Field("timeCreated", &Expirable::timeCreated)
        .Field("timeExpired", &Expirable::timeExpired);
}

Engine::JsonValue Expirable::ServerTimestamp() {
    return Engine::JsonValue::MakeObject(
        {{std::string(Wire::Database::kServerValue), std::string(Wire::Database::kTimestamp)}});
}

bool Expirable::IsServerTimestamp(const Engine::JsonValue& value) {
    return value == ServerTimestamp();
}

Core::Net::Promise<> Expirable::SetExpiryTime(const std::string& reference, std::int64_t expiryTime) {
    Core::Net::Promise<> written;
    Database* database = Engine::Provided<Database>();
    if (!database) {
        Engine::Log::Warning("No database keeps the expiry of " + reference);
        return written;
    }
    const std::string created = reference + "/" + Optimize<Expirable>::Field("timeCreated");
    const std::string expired = reference + "/" + Optimize<Expirable>::Field("timeExpired");
    database->GetInteger(created).Then([written, expired, expiryTime](std::int64_t timeCreated) {
        Engine::Log::Info("Got expiry time");
        Engine::Log::Info(
            Engine::Format("Time created is {}, time expired is {}", timeCreated, timeCreated + expiryTime));
        if (Database* later = Engine::Provided<Database>()) {
            later->Set(expired, Engine::JsonValue(timeCreated + expiryTime)).Then([written] { written.Call(); });
        }
    });
    return written;
}
