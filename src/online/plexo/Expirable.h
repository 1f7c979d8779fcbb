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
    /// The reads and writes of the database that an expiry needs; the database client supplies it with
    /// `Engine::Provide<Expirable::Database>`.
    class Database {
    public:
        virtual ~Database() = default;
        /// The whole number at `path`; fails where there is none, or where the value is no whole number.
        virtual Core::Net::Promise<std::int64_t> GetInteger(const std::string& path) = 0;
        virtual Core::Net::Promise<> Set(const std::string& path, const Engine::JsonValue& value) = 0;
    };

    static void Describe(Engine::TypeBuilder<Expirable>& type);

    /// The value that the database replaces by its time when it stores a record.
    static Engine::JsonValue ServerTimestamp();
    static bool IsServerTimestamp(const Engine::JsonValue& value);

    /// Writes the creation time stored at `reference` plus `expiryTime` milliseconds as the record's expiry. The
    /// promise completes once written; a read or write that fails leaves it pending, and so does a run without a
    /// database.
    static Core::Net::Promise<> SetExpiryTime(const std::string& reference, std::int64_t expiryTime);

    std::int64_t timeCreated = 0;
    std::int64_t timeExpired = 0;
};
