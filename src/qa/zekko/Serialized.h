#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflection/Value.h"
#include "engine/scene/Component.h"

// Values of any type written down in a data asset, so that a test can keep an overridden field, a recorded action or
// an expected value and restore it in a later run. Objects of a scene are kept by their scene path.
namespace Core {

/// A type, by its full name. Names read from a file resolve only to types that this program describes.
struct SerializedType {
    static void Describe(Engine::TypeBuilder<SerializedType>& type);

    /// Every type is of this one program.
    static constexpr const char* kAssemblyName = "ulvaro";

    static SerializedType GetSerializedType(const Engine::Type* type);
    static SerializedType GetSerializedTypeOfObject(const Engine::Object* object);

    /// Null for a null record, an empty name, or a name that nothing here has. `expected` is the type that the caller
    /// has in mind, which the name may name.
    const Engine::Type* GetUnSerializedType(const Engine::Type* expected = nullptr) const;
    /// The same, but also null for a type that is not `base` or derived from it: what a file names is never made
    /// unless it is what the caller expects.
    const Engine::Type* GetUnSerializedBase(const Engine::Type& base) const;

    bool operator==(const SerializedType& other) const;

    std::string typeName;
    std::string assemblyName;
    bool isNull = false;
};

/// The place of a scene object among those a tracker has registered.
struct SceneTrackerAddress {
    static void Describe(Engine::TypeBuilder<SceneTrackerAddress>& type);

    bool IsNull() const { return id.empty(); }

    std::string id;
    int index = 0;
};

/// A node or component of the scene, found again by its scene path.
struct SceneObject {
    static void Describe(Engine::TypeBuilder<SceneObject>& type);

    static bool IsSceneObject(const Engine::Object* object);

    /// Throws for what is neither a node nor a component, or when the scene has no tracker.
    void Set(Engine::Ref<Engine::Object> object);
    /// Null, after an error in the log, when the path finds nothing. Throws without a path.
    Engine::Ref<Engine::Object> Get();
    Engine::Ref<Engine::Object> TryGet();

    /// The tracker's address is kept but never used to find the object.
    static constexpr bool kEnableTracker = false;

    std::optional<std::string> scenePath;
    SceneTrackerAddress sceneObjectTrackerAddress;
};

/// Hands out the addresses of the scene objects that are stored as references. The scene must have one for a scene
/// reference to be stored.
class SceneObjectTracker : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SceneObjectTracker>& type);

    static std::vector<Engine::Ref<SceneObjectTracker>> Instances();
    static SceneTrackerAddress GetSceneTrackerAddress(Engine::Ref<Engine::Object> object);
    static Engine::Ref<Engine::Object> GetSceneObject(const SceneTrackerAddress& address);

    std::string trackerId;
    std::vector<Engine::Ref<Engine::Object>> sceneObjects;

private:
    void WhenLoaded() override;
};

/// A value of any type: a text, a number, JSON, a reference, or a list of such items.
struct SerializedItem {
    static void Describe(Engine::TypeBuilder<SerializedItem>& type);

    // Made where the scene items that it may hold are complete.
    SerializedItem();
    explicit SerializedItem(const Engine::Box& value);
    virtual ~SerializedItem();
    SerializedItem(const SerializedItem&);
    SerializedItem& operator=(const SerializedItem&);

    /// Whether objects of the scene are kept as scene references.
    virtual bool SceneSerialization() const { return false; }

    /// An empty box for none. Throws for a value of a kind that has no written form.
    void Set(const Engine::Box& value);
    /// An empty box for none, or for a type that no longer resolves. `expected`, the type of the place that the value
    /// goes to, is taken when the stored name is its name.
    Engine::Box Get(const Engine::Type* expected = nullptr);
    template <class T>
    T GetAs() {
        const Engine::Box box = Get(&Engine::TypeOf<T>());
        return box ? box.As<T>() : T{};
    }
    /// Reads what it holds as this type from now on, or becomes that type's default when it cannot.
    void SetType(const SerializedType& record);

    bool isNull = true;
    std::string serializedString;
    Engine::Ref<Engine::Object> serializedObject;
    SceneObject serializedSceneObject;
    SerializedType type;
    bool isObject = false;
    bool isArray = false;
    SerializedType elementType;
    std::vector<SerializedItem> elements;
    std::vector<struct SceneSerializedItem> sceneElements;

private:
    void SetArray(Engine::Value value);
    Engine::Box GetArray(const Engine::Type& listType);
};

struct SceneSerializedItem : SerializedItem {
    static void Describe(Engine::TypeBuilder<SceneSerializedItem>& type);

    SceneSerializedItem() = default;
    explicit SceneSerializedItem(const Engine::Box& value) { Set(value); }

    bool SceneSerialization() const override { return true; }
};

struct SerializedField {
    static void Describe(Engine::TypeBuilder<SerializedField>& type);

    /// Reads the value once, and forgets what it was and any error.
    void Resolve();

    std::string fieldName;
    SceneSerializedItem target;
};

/// The concrete type and the public fields of an object, so that one read back as its base class can be made again as
/// what it was. A class that uses it holds one in a field named "serializedFieldStorage".
struct SerializedFieldStorage {
    static void Describe(Engine::TypeBuilder<SerializedFieldStorage>& type);

    /// `object` views the whole object, of its own type.
    void Store(Engine::Value object);
    void Reinstate(Engine::Value object) const;

    /// A new object of the stored type, with the stored fields and this storage. Throws when the stored type does not
    /// resolve, or is not `base` or derived from it, before making anything.
    Engine::Box MakeInherited(const Engine::Type& base) const;

    SerializedType serializedType;
    std::vector<SerializedField> serializedPairs;
};

/// What a record that came back from a file as its base class `T` really was: a new object of its stored type.
template <class T>
struct Inherited {
    Engine::Box box;
    T* object = nullptr;
};

template <class T>
Inherited<T> GetInheritedType(const T& parent) {
    const Engine::Type& base = Engine::TypeOf<T>();
    Engine::Box box = parent.serializedFieldStorage.MakeInherited(base);
    T* const object = static_cast<T*>(box.View().AddressAs(base));
    return {std::move(box), object};
}

}  // namespace Core
