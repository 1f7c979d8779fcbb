#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "engine/services/Backend.h"
#include "foundation/core/Promise.h"
#include "online/backend/BackendAuth.h"
#include "online/plexo/SelfSerializer.h"

/// Keeps records as the backend account's user data: each field one key, the group name of the record's type, '_' and
/// the field's short key, with lists and dictionaries as JSON text. It reads back from the data that the login gave.
class BackendPlayer : public Engine::Tracked {
public:
    /// Writes lists, arrays and dictionaries as JSON text, and reads them back.
    class BackendSerializationHelper final : public SelfSerializer::SerializationHelper {
    public:
        bool ShouldHelpSerialize(const Engine::Field& field, Engine::Value value) override;
        bool ShouldHelpParse(const Engine::Field& field, const Engine::JsonValue& serialized) override;
        Engine::JsonValue Serialize(const Engine::Field& field, Engine::Value value) override;
        void Parse(const Engine::Field& field, const Engine::JsonValue& serialized, Engine::Value target) override;
    };

    /// The condition with which `GetUser` fails for an account that does not exist.
    static constexpr const char* kPlayerNotFound = "PLAYER_NOT_FOUND";
    /// The condition with which a write fails that gives a value the server keeps for itself and holds otherwise. Its
    /// detail is the server's reason, which names the values it holds (`Wire::Backend::ReadKeptValues`).
    static constexpr const char* kServerKeeps = "SERVER_KEEPS";

    explicit BackendPlayer(Engine::Ref<BackendAuth> auth) : auth(auth) {}

    template <class T>
    std::string Group(std::string_view key) const {
        return GroupName<T>() + "_" + std::string(key);
    }

    template <class T>
    std::string UnGroup(std::string_view key) const {
        const std::string group = GroupName<T>();
        if (group.empty() || !key.starts_with(group))
            return std::string(key);
        return std::string(key.substr(key.rfind('_') + 1));
    }

    /// Writes one field's key. `isPublic` does not reach the request: the key gets the backend's default permission.
    template <class T>
    Core::Net::Promise<> UpdateUser(std::string_view fieldName, const std::string& value, bool /*isPublic*/) {
        return Write({{KeyOf<T>(Optimize<T>::Field(fieldName)), value}});
    }

    /// Writes every key of the record at once.
    template <class T>
    Core::Net::Promise<> UpdateUser(T& record) {
        std::map<std::string, std::optional<std::string>> data;
        const Engine::JsonValue serialized = record.Serialize(Helpers());
        for (const auto& [key, value] : serialized.AsObject())
            data[KeyOf<T>(key)] = AsText(value);
        return Write(data);
    }

    /// Nothing calls it.
    Core::Net::Promise<> UpdateUser(const std::string& key, const std::string& value, bool /*isPublic*/) {
        return Write({{key, value}});
    }

    /// The record from the login's user data, with the backend's id of the player.
    template <class T>
    T GetSelf() const {
        T record = ParseDictionary<T>(auth->UserData);
        record.SetPlayerId(auth->BackendId);
        return record;
    }

    /// Whether the login's user data has every key of the record.
    template <class T>
    bool IsSelfPresent() const {
        return std::ranges::all_of(KeysOf<T>(), [&](const std::string& key) { return auth->UserData.contains(key); });
    }

    /// Another account's record. Nothing in the game calls it.
    template <class T>
    Core::Net::Promise<T> GetUser(const std::string& playerId) const {
        Core::Net::Promise<T> promise;
        Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
        if (!backend)
            return Core::Net::Handler::InstantException<Core::Net::Promise<T>>(Core::Net::kNoConnection);
        backend->GetUserData(
            playerId, KeysOf<T>(), Engine::TiedTo(*this, [this, promise, playerId](const auto& result) {
                if (result.Succeeded()) {
                    T record = this->template ParseDictionary<T>(*result.value);
                    record.SetPlayerId(playerId);
                    promise.Call(std::move(record));
                } else {
                    promise.CallException(result.code == kUserNotValid ? kPlayerNotFound : result.failure);
                }
            }));
        return promise;
    }

    template <class T>
    T ParseDictionary(const std::map<std::string, std::string>& userData) const {
        Engine::JsonValue fields = Engine::JsonValue::MakeObject();
        for (const auto& [key, value] : userData)
            fields.Set(UnGroup<T>(key), value);
        T record;
        record.Parse(fields, Helpers());
        return record;
    }

    /// Names the group of a record type's keys.
    template <class T>
    void SetGroupName(const std::string& group) {
        typeGroupName[&Engine::TypeOf<T>()] = group;
    }

private:
    static constexpr int kUserNotValid = 1030;

    template <class T>
    std::string GroupName() const {
        const auto found = typeGroupName.find(&Engine::TypeOf<T>());
        return found == typeGroupName.end() ? "" : found->second;
    }

    template <class T>
    std::string KeyOf(std::string_view shortKey) const {
        return GroupName<T>().empty() ? std::string(shortKey) : Group<T>(shortKey);
    }

    /// The grouped keys of an empty record of the type.
    template <class T>
    std::vector<std::string> KeysOf() const {
        T empty;
        const Engine::JsonValue serialized = empty.Serialize(Helpers());
        std::vector<std::string> keys;
        for (const auto& [key, value] : serialized.AsObject())
            keys.push_back(KeyOf<T>(key));
        return keys;
    }

    SelfSerializer::Helpers Helpers() const { return serializationHelpers; }
    static std::optional<std::string> AsText(const Engine::JsonValue& value);
    Core::Net::Promise<> Write(const std::map<std::string, std::optional<std::string>>& data) const;

    Engine::Ref<BackendAuth> auth;
    BackendSerializationHelper helper;
    std::vector<SelfSerializer::SerializationHelper*> serializationHelpers{&helper};
    std::map<const Engine::Type*, std::string> typeGroupName;
};
