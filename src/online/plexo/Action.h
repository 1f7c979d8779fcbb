#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "online/plexo/SelfSerializer.h"

/// The base of every action record that a synced game sends to the other players.
class ActionInfo : public SelfSerializer {
public:
    static void Describe(Engine::TypeBuilder<ActionInfo>& type);

    /// Throws where the record's type is not one of the action records that peers may name, since no peer could read
    /// it.
    void AssertInDefaultAssembly();
};

/// The base of one action record type, as `Record<T>` is of other records.
template <class T>
class ActionRecord : public ActionInfo {
protected:
    Engine::Value View() override { return Engine::Value::Of(static_cast<T&>(*this)); }
};

/// The action records that a peer may name. A record type named on the wire is made only if it was registered here;
/// any other name is refused, so a peer can never make the game build an object of its choosing.
class ActionTypes {
public:
    static constexpr std::size_t kMaxKeys = 32;
    static constexpr std::size_t kMaxBytes = std::size_t{4} << 10;

    template <class T>
    static void Register() {
        Add(Engine::TypeOf<T>().name, [] { return std::make_shared<T>(); });
    }
    static bool Has(const std::string& typeName);
    /// A new record of the named type read from `serialized`; throws `std::invalid_argument` for a type not registered,
    /// a value that is no bounded object, or one that does not fit the record.
    static std::shared_ptr<ActionInfo> Create(const std::string& typeName, const Engine::JsonValue& serialized);

private:
    static void Add(std::string name, std::function<std::shared_ptr<ActionInfo>()> make);
};

/// The envelope of one action: which record it holds, the record itself, who made it, for how many players, and to whom
/// it goes. Its keys on the wire are "aIT", "aI", "p", "l" and "r".
struct Action {
    static constexpr std::size_t kMaxReceivers = 8;

    std::string actionInfoType;
    Engine::JsonValue actionInfo = Engine::JsonValue::MakeObject();
    std::string provider;
    std::int64_t lifetime = 0;
    std::map<std::string, bool> received;
    /// "Action" and 10 random characters; does not travel.
    std::string Id;

    template <class T>
    static Action CreateNewAction(T& info, int lifeTime, const std::string& provider) {
        Action action;
        action.provider = provider;
        action.lifetime = lifeTime;
        action.actionInfoType = info.GetSerializedType();
        action.actionInfo = info.Serialize();
        action.Id = NewId();
        return action;
    }

    void SetReceivers(const std::vector<std::string>& receivers);
    Engine::JsonValue Serialize() const;
    /// Throws `std::invalid_argument` for an envelope that does not read or breaks a bound.
    static Action Parse(const Engine::JsonValue& serialized);

    static std::string NewId();
};
