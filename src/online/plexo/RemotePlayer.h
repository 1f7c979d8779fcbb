#pragma once

#include <memory>
#include <string>

#include "engine/storage/JsonValue.h"
#include "foundation/core/Promise.h"
#include "online/plexo/PlayerInfo.h"

/// A player as a back end knows it: its id and its published record, under the record's short keys. On the local
/// player's object, `Self` is the registered local player.
class RemotePlayer {
public:
    virtual ~RemotePlayer() = default;

    virtual void Dispose() {}
    /// The local user's id on the realtime service.
    virtual std::string SelfId() const = 0;

    template <class T>
    Core::Net::Promise<> UpdatePlayerInfo(const std::string& playerInfoField, const Engine::JsonValue& value) {
        return UpdatePlayerRecord(Optimize<T>::Field(playerInfoField), value);
    }
    template <class T>
    Core::Net::Promise<bool> HasPlayerInfo(const std::string& playerInfoField, const std::string& value) {
        return HasPlayerRecord(Optimize<T>::Field(playerInfoField), value);
    }
    /// Makes the local player from the record, serialized once.
    template <class T>
    Core::Net::Promise<std::shared_ptr<RemotePlayer>> RegisterAsPlayer(T& playerInfo) {
        return RegisterRecord(playerInfo.Serialize());
    }
    virtual Core::Net::Promise<> UnregisterAsPlayer() = 0;
    virtual Core::Net::Promise<std::shared_ptr<RemotePlayer>> GetRemotePlayer(const std::string& playerId) = 0;
    /// Another player's record, with its id set.
    template <class T>
    Core::Net::Promise<T> GetRemotePlayerInfo(const std::string& playerId) {
        Core::Net::Promise<T> result;
        GetRemotePlayerRecord(playerId).Then([result, playerId](const Engine::JsonValue& stored) {
            T record = SelfSerializer::CreateFrom<T>(stored.IsObject() ? &stored : nullptr);
            record.Id = playerId;
            result.Call(record);
        });
        return result;
    }
    /// This player's record, with its id set.
    template <class T>
    T GetInfo() const {
        T record = SelfSerializer::CreateFrom<T>(&playerInfo);
        record.Id = Id;
        return record;
    }
    virtual void SetDeprecated(const std::string& /*userId*/) {}
    virtual void RemoveDeprecated(const std::string& /*userId*/) {}

    Engine::JsonValue playerInfo = Engine::JsonValue::MakeObject();
    std::string Id;
    std::shared_ptr<RemotePlayer> Self;

protected:
    virtual Core::Net::Promise<std::shared_ptr<RemotePlayer>> RegisterRecord(Engine::JsonValue serialized) = 0;
    virtual Core::Net::Promise<> UpdatePlayerRecord(const std::string& key, const Engine::JsonValue& value) = 0;
    virtual Core::Net::Promise<bool> HasPlayerRecord(const std::string& key, const std::string& value) = 0;
    virtual Core::Net::Promise<Engine::JsonValue> GetRemotePlayerRecord(const std::string& playerId) = 0;
};

/// The local player of this system: registering keeps the record and the user id of that moment, and the rest
/// answers at once with nothing changed.
class DefaultRemotePlayer final : public RemotePlayer {
public:
    std::string SelfId() const override;
    Core::Net::Promise<> UnregisterAsPlayer() override { return Core::Net::Promise<>::Instant(); }
    Core::Net::Promise<std::shared_ptr<RemotePlayer>> GetRemotePlayer(const std::string&) override {
        return Core::Net::Promise<std::shared_ptr<RemotePlayer>>::Instant(nullptr);
    }

protected:
    Core::Net::Promise<std::shared_ptr<RemotePlayer>> RegisterRecord(Engine::JsonValue serialized) override;
    Core::Net::Promise<> UpdatePlayerRecord(const std::string&, const Engine::JsonValue&) override {
        return Core::Net::Promise<>::Instant();
    }
    Core::Net::Promise<bool> HasPlayerRecord(const std::string&, const std::string&) override {
        return Core::Net::Promise<bool>::Instant(false);
    }
    Core::Net::Promise<Engine::JsonValue> GetRemotePlayerRecord(const std::string&) override {
        return Core::Net::Promise<Engine::JsonValue>::Instant(Engine::JsonValue());
    }
};
