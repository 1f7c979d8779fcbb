/*
 * Writes reflected values down as items that can be saved and builds boxes of the same types from
 * them again. SerializedFieldStorage::Store wraps each public copied field of an object in a scene
 * item, whose Set chooses text, JSON, a reference or nested items by the kind of the value's type.
 * Reinstate and MakeInherited go the other way through Get, which must first resolve the stored
 * type name. Names resolve through one shared cache, filled both when types are stored and when
 * they are looked up, with the registry as the last resort. Scene objects are found again by path,
 * but storing one needs a SceneObjectTracker in the scene.
 */
#include "qa/zekko/Serialized.h"

#include <map>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/reflection/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Json.h"
#include "foundation/core/RandomChoice.h"
#include "foundation/core/ScenePath.h"

namespace Core {

using namespace Engine;

namespace {

/// The types that records have named in this run, and the plain ones that any file may name.
struct TypeCache {
    TypeCache() {
        // With these seeded, a record that names one of them resolves even when the caller passes
        // no expected type, as in SetType.
        for (const Type* type : {&TypeOf<bool>(), &TypeOf<int>(), &TypeOf<std::int64_t>(), &TypeOf<float>(),
                                 &TypeOf<double>(), &TypeOf<std::string>(), &TypeOf<std::vector<int>>(),
                                 &TypeOf<std::vector<float>>(), &TypeOf<std::vector<std::string>>()}) {
            byName.emplace(type->fullName, type);
        }
    }

    // Keyed by full name. Entries go in with emplace, so the first type cached under a name stays.
    std::map<std::string, const Type*, std::less<>> byName;
};

TypeCache& Types() {
    return Shared<TypeCache>();
}

// Text is not counted here, so Set and Get test for it beside this call.
bool IsPrimitive(Kind kind) {
    return kind == Kind::Bool || kind == Kind::Integer || kind == Kind::Real;
}

}  // namespace

void SerializedType::Describe(TypeBuilder<SerializedType>& type) {
    type.Field("typeName", &SerializedType::typeName)
        .Field("assemblyName", &SerializedType::assemblyName)
        .Field("isNull", &SerializedType::isNull);
}

SerializedType SerializedType::GetSerializedType(const Type* type) {
    if (type == nullptr) {
        return {.isNull = true};
    }
    // Remembering the type lets a later lookup by name succeed in this run without asking the
    // registry.
    Types().byName.emplace(type->fullName, type);
    return {type->fullName, kAssemblyName, false};
}

SerializedType SerializedType::GetSerializedTypeOfObject(const Object* object) {
    return GetSerializedType(object == nullptr ? nullptr : &object->GetType());
}

const Type* SerializedType::GetUnSerializedType(const Type* expected) const {
    // An empty assembly name is accepted, but any other than kAssemblyName is refused before a
    // lookup is tried.
    if (isNull || typeName.empty() || (!assemblyName.empty() && assemblyName != kAssemblyName)) {
        return nullptr;
    }
    // The caller's own type is compared first, so a type can resolve here although neither the
    // cache nor the registry has it. It is then cached for calls that expect nothing.
    if (expected != nullptr && expected->fullName == typeName) {
        Types().byName.emplace(typeName, expected);
        return expected;
    }
    if (const auto cached = Types().byName.find(typeName); cached != Types().byName.end()) {
        return cached->second;
    }
    // Only a full name, so that a short one that fits several classes never throws here.
    const Type* found = nullptr;
    try {
        found = Registry::Find(typeName);
    } catch (const std::exception&) {
        return nullptr;
    }
    // A match by anything but the full name is dropped and not cached.
    if (found == nullptr || found->fullName != typeName) {
        return nullptr;
    }
    Types().byName.emplace(typeName, found);
    return found;
}

const Type* SerializedType::GetUnSerializedBase(const Type& base) const {
    const Type* type = GetUnSerializedType();
    return type != nullptr && type->IsA(base) ? type : nullptr;
}

// Two null records are equal whatever names they carry. Otherwise the assembly names must match as
// text: an empty one and "ulvaro" differ here, though GetUnSerializedType accepts both.
bool SerializedType::operator==(const SerializedType& other) const {
    return (isNull && other.isNull) ||
           (isNull == other.isNull && assemblyName == other.assemblyName && typeName == other.typeName);
}

void SceneTrackerAddress::Describe(TypeBuilder<SceneTrackerAddress>& type) {
    type.Field("id", &SceneTrackerAddress::id).Field("index", &SceneTrackerAddress::index);
}

void SceneObject::Describe(TypeBuilder<SceneObject>& type) {
    type.Field("scenePath", &SceneObject::scenePath)
        .Field("sceneObjectTrackerAddress", &SceneObject::sceneObjectTrackerAddress);
}

// Null gives false, since a dynamic_cast of null is null. Set in SerializedItem and
// GetSceneTrackerAddress both rely on that.
bool SceneObject::IsSceneObject(const Object* object) {
    return dynamic_cast<const Node*>(object) != nullptr || dynamic_cast<const Component*>(object) != nullptr;
}

void SceneObject::Set(Ref<Object> object) {
    // The address comes first because this call throws for an unsuitable object or a scene without
    // a tracker, and then the former address and path are both still in place.
    sceneObjectTrackerAddress = SceneObjectTracker::GetSceneTrackerAddress(object);
    scenePath = GetScenePath(object);
}

Ref<Object> SceneObject::Get() {
    if (!scenePath) {
        throw std::runtime_error("Unable to find SceneObject");
    }
    // An empty path is not searched for: it is logged and gives null, while a missing path has
    // already thrown above.
    const Ref<Object> found = scenePath->empty() ? nullptr : GetByScenePath(*scenePath);
    if (!found) {
        Log::Error("Unable to find SceneObject, and unable to resolve from Scene Path " + *scenePath);
        return nullptr;
    }
    Log::Info("Unable to find SceneObject from tracker, resolved using scene path " + *scenePath);
    // Storing the object again refreshes its path and address, which is why Get is not const. Set
    // throws when the scene has no tracker, so Get does too, even after the path has found the
    // object.
    Set(found);
    return found;
}

Ref<Object> SceneObject::TryGet() {
    try {
        return Get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

ULVARO_REGISTER(SceneObjectTracker);

void SceneObjectTracker::Describe(TypeBuilder<SceneObjectTracker>& type) {
    type.Field("trackerId", &SceneObjectTracker::trackerId)
        .Field("sceneObjects", &SceneObjectTracker::sceneObjects, Transient{});
}

// An id that is already there is kept, because addresses handed out earlier carry it and
// GetSceneObject compares against it.
void SceneObjectTracker::WhenLoaded() {
    if (trackerId.empty()) {
        trackerId = RandomString(10);
    }
}

std::vector<Ref<SceneObjectTracker>> SceneObjectTracker::Instances() {
    return FindAllInScene<SceneObjectTracker>();
}

SceneTrackerAddress SceneObjectTracker::GetSceneTrackerAddress(Ref<Object> object) {
    // Null is refused here as well, so the code below may call Name on the object.
    if (!SceneObject::IsSceneObject(object.Get())) {
        throw std::invalid_argument((object ? object->Name() : std::string("none")) +
                                    " is neither a Node nor a Component");
    }
    const std::vector<Ref<SceneObjectTracker>> trackers = Instances();
    if (trackers.empty()) {
        throw std::runtime_error("Unable to find a Scene Object Tracker in the same scene as the object " +
                                 object->Name());
    }
    // The first tracker found takes every new object. An object already in its list keeps its
    // place, and a new one goes to the end, which leaves earlier indexes as they were: the third
    // object added gets index 2, and gets 2 again when asked for later.
    SceneObjectTracker& tracker = *trackers.front();
    auto found = std::ranges::find(tracker.sceneObjects, object);
    if (found == tracker.sceneObjects.end()) {
        tracker.sceneObjects.push_back(object);
        // Taken anew, since push_back may move the vector's storage and leave the old iterator
        // dangling.
        found = tracker.sceneObjects.end() - 1;
    }
    return {tracker.trackerId, static_cast<int>(found - tracker.sceneObjects.begin())};
}

Ref<Object> SceneObjectTracker::GetSceneObject(const SceneTrackerAddress& address) {
    for (const Ref<SceneObjectTracker>& tracker : Instances()) {
        // The index is checked at both ends, the lower one before the cast, as a negative number
        // would turn into a huge unsigned one. An address that fits no tracker gives null.
        if (tracker->trackerId == address.id && address.index >= 0 &&
            static_cast<std::size_t>(address.index) < tracker->sceneObjects.size()) {
            return tracker->sceneObjects[static_cast<std::size_t>(address.index)];
        }
    }
    return nullptr;
}

SerializedItem::SerializedItem() = default;
SerializedItem::SerializedItem(const Box& value) {
    Set(value);
}
SerializedItem::~SerializedItem() = default;
SerializedItem::SerializedItem(const SerializedItem&) = default;
SerializedItem& SerializedItem::operator=(const SerializedItem&) = default;

void SerializedItem::Describe(TypeBuilder<SerializedItem>& type) {
    type.Field("isNull", &SerializedItem::isNull)
        .Field("serializedString", &SerializedItem::serializedString)
        .Field("serializedObject", &SerializedItem::serializedObject)
        .Field("serializedSceneObject", &SerializedItem::serializedSceneObject)
        .Field("type", &SerializedItem::type)
        .Field("isObject", &SerializedItem::isObject)
        .Field("isArray", &SerializedItem::isArray)
        .Field("elementType", &SerializedItem::elementType)
        .Field("elements", &SerializedItem::elements)
        .Field("sceneElements", &SerializedItem::sceneElements);
}

void SceneSerializedItem::Describe(TypeBuilder<SceneSerializedItem>& type) {
    type.Base<SerializedItem>();
}

// Begins from a default item so that nothing of a former value remains. The assignment does not
// change the item's class, so SceneSerialization still answers for the derived item. A list of the
// ints 1 and 2, for example, becomes an item with isArray set and two nested items, each with its
// own type and text.
void SerializedItem::Set(const Box& value) {
    *this = SerializedItem();
    isNull = !value;
    if (isNull) {
        return;
    }
    const Value view = value.View();
    const Type& valueType = view.GetType();
    type = SerializedType::GetSerializedType(&valueType);
    isObject = valueType.kind == Kind::Reference;
    isArray = valueType.kind == Kind::List || valueType.kind == Kind::Array;
    if (isObject) {
        const Ref<Object> object = view.GetObject();
        // A null reference keeps its type but counts as null, so Get gives an empty box for it. It
        // is no scene object either, and so never reaches SceneObject::Set, which would throw.
        isNull = !object;
        // SceneSerialization is virtual, and a base constructor would get the base answer.
        // SceneSerializedItem therefore calls Set from its own constructor body, where its
        // override is in force.
        if (SceneSerialization() && SceneObject::IsSceneObject(object.Get())) {
            serializedSceneObject.Set(object);
        } else {
            serializedObject = object;
        }
    } else if (valueType.kind == Kind::Text || IsPrimitive(valueType.kind)) {
        serializedString = view.ToText();
    } else if (isArray) {
        SetArray(view);
    } else if (valueType.kind == Kind::Record || valueType.kind == Kind::Enum || valueType.kind == Kind::Optional) {
        serializedString = Json::Write(view);
    } else {
        throw std::invalid_argument("Cannot create SerializedItem from object " + valueType.name);
    }
}

void SerializedItem::SetArray(Value value) {
    elementType = SerializedType::GetSerializedType(&value.GetType().element());
    for (std::size_t i = 0; i < value.Size(); ++i) {
        // The item constructor takes a box, so each element is first copied into one of the
        // element type. An element that is itself a list comes back here through Set and nests its
        // own items.
        Box element(value.GetType().element());
        element.View().CopyFrom(value.At(i));
        // The same test picks the list in GetArray, so the two must agree on where the elements
        // are.
        if (SceneSerialization()) {
            sceneElements.emplace_back(element);
        } else {
            elements.emplace_back(element);
        }
    }
}

Box SerializedItem::Get(const Type* expected) {
    const Type* resolved = type.GetUnSerializedType(expected);
    if (isNull || resolved == nullptr) {
        return {};
    }
    Box box(*resolved);
    const Value view = box.View();
    if (isObject) {
        // Without a scene path the value was not a scene object when stored, and it lies in
        // serializedObject instead. A path that finds nothing gives a box holding a null
        // reference, which is not the same as an empty box.
        if (SceneSerialization() && serializedSceneObject.scenePath) {
            view.SetObject(serializedSceneObject.Get().Get());
        } else {
            view.SetObject(serializedObject.Get());
        }
        return box;
    }
    // The form is chosen by the resolved type, not by the one the value had when stored, and that
    // is what lets SetType read the same text as another type.
    if (resolved->kind == Kind::Text || IsPrimitive(resolved->kind)) {
        view.Parse(serializedString);
        return box;
    }
    if (isArray || resolved->kind == Kind::List || resolved->kind == Kind::Array) {
        return GetArray(*resolved);
    }
    if (resolved->kind == Kind::Record || resolved->kind == Kind::Enum || resolved->kind == Kind::Optional) {
        Json::Read(serializedString, view);
        return box;
    }
    throw std::runtime_error("Cannot read serialized item.");
}

Box SerializedItem::GetArray(const Type& listType) {
    // A damaged file can mark as a list an item whose type holds no elements.
    if (listType.element == nullptr || (listType.kind != Kind::List && listType.kind != Kind::Array)) {
        throw std::runtime_error(Format("A list was stored for a {}", listType.name));
    }
    Box box(listType);
    const Value view = box.View();
    const Type& element = listType.element();
    // Generic because the two lists hold different item classes.
    auto read = [&](auto& items) {
        view.Reset(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Box value = items[i].Get(&element);
            // Types are compared by address, so an element must be of exactly the element type. An
            // item that gives an empty box is skipped, and its place stays as Reset made it.
            if (value && &value.View().GetType() == &element) {
                view.At(i).CopyFrom(value.View());
            } else if (value) {
                throw std::runtime_error(
                    Format("An element of a list of {} is a {}", element.name, value.View().GetType().name));
            }
        }
    };
    if (SceneSerialization()) {
        read(sceneElements);
    } else {
        read(elements);
    }
    return box;
}

void SerializedItem::SetType(const SerializedType& record) {
    // Read before the type changes, since Get goes by the current type. It only tells whether
    // there is anything to convert.
    const Box value = Get();
    const Type* wanted = record.GetUnSerializedType();
    type = record;
    // A record that does not resolve is still kept as the type, and the held text stays untouched.
    if (wanted == nullptr) {
        return;
    }
    try {
        // The text that it holds is read back as the new type.
        if (!value || !Get()) {
            throw std::invalid_argument("nothing to convert");
        }
    } catch (const std::exception&) {
        // Set also rewrites the type and the flags to suit the default value, so no part of the
        // old form is left.
        Set(Box(*wanted));
    }
}

void SerializedField::Describe(TypeBuilder<SerializedField>& type) {
    type.Field("fieldName", &SerializedField::fieldName).Field("target", &SerializedField::target);
}

void SerializedField::Resolve() {
    try {
        // The value is dropped, but for a scene object found by its path, Get has by then
        // refreshed the path and address inside target.
        target.Get();
    } catch (const std::exception&) {
        // Resolving is only to find the object again; what it fails on shows when the value is used.
    }
}

void SerializedFieldStorage::Describe(TypeBuilder<SerializedFieldStorage>& type) {
    type.Field("serializedType", &SerializedFieldStorage::serializedType)
        .Field("serializedPairs", &SerializedFieldStorage::serializedPairs);
}

// Replaces whatever was stored before. It throws partway when a field has no written form, or
// refers to a scene object while the scene has no tracker.
void SerializedFieldStorage::Store(Value object) {
    serializedType = SerializedType::GetSerializedType(&object.GetType());
    serializedPairs.clear();
    for (const Field* field : object.GetType().fields) {
        // The storage leaves itself out, or each Store would wrap the previous one inside the new.
        if (!field->IsPublic() || !field->IsCopied() || &field->type() == &TypeOf<SerializedFieldStorage>()) {
            continue;
        }
        serializedPairs.push_back({field->name, SceneSerializedItem(field->Get(object))});
    }
}

void SerializedFieldStorage::Reinstate(Value object) const {
    // Each pair is a copy, because Get may refresh the scene address in it and this method is
    // const.
    for (SerializedField pair : serializedPairs) {
        // A stored name that the object lacks throws, and the fields handled before it have
        // already been written.
        const Field* field = object.GetType().FindField(pair.fieldName);
        if (field == nullptr || !field->IsPublic() || !field->IsWritable()) {
            throw std::runtime_error(Format("{} has no field {}", object.GetType().name, pair.fieldName));
        }
        const Box value = pair.target.Get(&field->type());
        if (!value) {
            // An empty box, as from a null reference or a type that does not resolve, sets the
            // field to its type's default instead of leaving its present value.
            field->Set(object, Box(field->type()).View());
        } else if (&value.View().GetType() == &field->type()) {
            field->Set(object, value.View());
        } else {
            throw std::runtime_error(
                Format("{}.{} is no {}", object.GetType().name, pair.fieldName, value.View().GetType().name));
        }
    }
}

Box SerializedFieldStorage::MakeInherited(const Type& base) const {
    const Type* resolved = serializedType.GetUnSerializedType();
    if (resolved == nullptr) {
        throw std::runtime_error("Inherited Type of " + base.name + " is null: " + serializedType.typeName);
    }
    // Checked before anything is made: the type must derive from the base, be a record, and have a
    // way to be made.
    if (!resolved->IsA(base) || resolved->kind != Kind::Record || resolved->operations.make == nullptr) {
        throw std::runtime_error(Format("{} is not a {}", resolved->name, base.name));
    }
    // Made as the stored class: a record read back as NavigationAction whose stored type is
    // ButtonNavigationAction becomes the latter, with its buttonName and button filled in by
    // Reinstate.
    Box made(*resolved);
    const Value view = made.View();
    // Found by name and not tested for being public, since a class may describe this field as
    // NonPublic, as NavigationAction does.
    const Field* storage = resolved->FindField("serializedFieldStorage");
    if (storage == nullptr) {
        throw std::runtime_error(resolved->name +
                                 " does not have a private serializable field 'serializedFieldStorage', which is "
                                 "required to derive inherited types");
    }
    // Store left this field out of the pairs, so Reinstate will not fill it, and it has to be set
    // here.
    storage->Set(view, Value::Of(const_cast<SerializedFieldStorage&>(*this)));
    // If this throws, the half-filled object goes away with its box and the caller receives
    // nothing.
    Reinstate(view);
    return made;
}

}  // namespace Core
