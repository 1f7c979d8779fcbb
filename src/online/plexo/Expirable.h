#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/JsonValue.h"
#include "foundation/core/Promise.h"
#include "online/plexo/SelfSerializer.h"

/// A record that carries when it was made and when it lapses, in milliseconds of the database's clock. The serializer
/// always writes `timeCreated` as the database's placeholder for its own time, so a stored record holds the time the
/// database wrote it. Their keys are "tC" and "tE".
class Expirable : public SelfSerializer {
public:
    static void Describe(Engine::TypeBuilder<Expirable>& type);

    /// The value that the database replaces by its time when it stores a record.
    static Engine::JsonValue ServerTimestamp();
    static bool IsServerTimestamp(const Engine::JsonValue& value);

    /// Writes the creation time stored at `reference` plus `expiryTime` milliseconds as the record's expiry, in the
    /// game's database. The promise completes once written; a read or write that fails leaves it pending. Throws where
    /// the game has no database.
    static Core::Net::Promise<> SetExpiryTime(const std::string& reference, std::int64_t expiryTime);

    std::int64_t timeCreated = 0;
    std::int64_t timeExpired = 0;
};
