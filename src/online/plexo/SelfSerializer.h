#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/Reflect.h"
#include "engine/storage/JsonValue.h"
#include "online/plexo/Optimize.h"

/// A record that the multiplayer package sends or stores: its travelling fields as a dictionary under their short keys,
/// and back. A record type derives from `Record<T>` and describes its fields; their order is part of the format.
///
/// A field travels unless its name holds "_", when it is a bool, a number, an enumeration (by its name), a text, a
/// list, an array, a dictionary, a nested record or an `Engine::JsonValue` (any value, as it stands). References and
/// optionals stay home. A field named "timeCreated" is always written as the database's placeholder for its own time
/// (see `Expirable`).
class SelfSerializer {
public:
    /// Lets a caller write and read single fields in its own way.
    struct SerializationHelper {
        virtual ~SerializationHelper() = default;
        virtual bool ShouldHelpSerialize(const Engine::Field& field, Engine::Value value) = 0;
        virtual bool ShouldHelpParse(const Engine::Field& field, const Engine::JsonValue& serialized) = 0;
        virtual Engine::JsonValue Serialize(const Engine::Field& field, Engine::Value value) = 0;
        /// Writes what it reads into `target`, the field's value.
        virtual void Parse(const Engine::Field& field, const Engine::JsonValue& serialized, Engine::Value target) = 0;
    };
    using Helpers = std::span<SerializationHelper* const>;

    static void Describe(Engine::TypeBuilder<SelfSerializer>& type);

    virtual ~SelfSerializer() = default;

    /// An object of short keys to values.
    virtual Engine::JsonValue Serialize(Helpers helpers = {});
    /// Fills the fields whose keys the object has; the others keep their values. A value that does not fit its field
    /// throws, with the fields before it set.
    virtual void Parse(const Engine::JsonValue& serialized, Helpers helpers = {});

    /// The type's own fields in declared order, then those of its bases, nearest first.
    static const std::vector<const Engine::Field*>& GetFieldInfos(const Engine::Type& type);
    static bool Travels(const Engine::Field& field);
    /// The short key of one of this record's fields.
    std::string Field(std::string_view fieldName) { return OptimizerBase::Lookup(View().GetType(), fieldName); }
    std::string GetSerializedType() { return View().GetType().name; }
    const Engine::Type& GetRecordType() { return View().GetType(); }

    template <class T>
    static T CreateFrom(const Engine::JsonValue* serialized) {
        T record;
        if (serialized)
            record.Parse(*serialized);
        return record;
    }

protected:
    /// This record as its own type.
    virtual Engine::Value View() = 0;
};

template <class T>
class Record : public SelfSerializer {
protected:
    Engine::Value View() override { return Engine::Value::Of(static_cast<T&>(*this)); }
};

template <class T>
std::string Optimize<T>::Field(std::string_view fieldName) {
    return Lookup(Engine::TypeOf<T>(), fieldName);
}

template <class T>
std::string Optimize<T>::DeOptimize(std::string_view optimizedFieldName) {
    return DeLookup(Engine::TypeOf<T>(), optimizedFieldName);
}
