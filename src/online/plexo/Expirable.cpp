/*
 * Describes the two time fields to the serializer and sets the expiry of a record already stored.
 * `SetExpiryTime` chains a read to a write, so its result rests on the stored creation time and
 * not on this machine's clock.
 */
#include "online/plexo/Expirable.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "online/plexo/DatabaseExtensions.h"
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

// Compares the whole value, so an object with a further key beside the placeholder's does not
// match.
bool Expirable::IsServerTimestamp(const Engine::JsonValue& value) {
    return value == ServerTimestamp();
}

Core::Net::Promise<> Expirable::SetExpiryTime(const std::string& reference, std::int64_t expiryTime) {
    Core::Net::Promise<> written;
    // Built before the read and captured by value, since `reference` may be gone when the answer
    // comes.
    const std::string expired = reference + "/" + Optimize<Expirable>::Field("timeExpired");
    DatabaseExtensions::Get<std::int64_t>(
        {.path = reference + "/" + Optimize<Expirable>::Field("timeCreated"), .query = std::nullopt})
        .Then([written, expired, expiryTime](const std::optional<std::int64_t>& timeCreated) {
            // A missing creation time fails the read instead of arriving empty, so this only
            // guards the dereferences below.
            if (!timeCreated)
                return;
            Engine::Log::Info("Got expiry time");
            Engine::Log::Info(
                Engine::Format("Time created is {}, time expired is {}", *timeCreated, *timeCreated + expiryTime));
            // With a stored creation time of 1000 and an `expiryTime` of 500, this writes 1500.
            DatabaseExtensions::Set(expired, Engine::JsonValue(*timeCreated + expiryTime)).Then([written] {
                written.Call();
            });
        });
    return written;
}
