#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

namespace Engine {
class Object;
}

// Marks that tell an authoring tool how to present a described field. The game itself never reads them.
namespace Core {

struct AcquireAttribute {};
struct HasListAttribute {};
struct ReadOnly {};
struct VerticalFieldLayout {};

struct Singularity {
    explicit Singularity(const std::string& /*name*/) {}
};

/// Shows a bool as a button with one of two captions.
struct ButtonAttribute {
    std::string trueName;
    std::string falseName;
};

struct BrowsePathAttribute {
    enum class Type { File, Folder };

    Type type = Type::File;
    std::string path;
};

struct GroupHeaderAttribute {
    std::string header;
};

struct HorizontalFieldLayout {
    bool showLabel = false;
    std::vector<float> ratios;
};

/// Limits a reference to objects that implement an interface.
struct Interface {
    const Engine::Type* interfaceType = nullptr;
};

struct MultipleComponentField {
    int minComponents = 2;
    int componentIndex = -1;
};

struct ListAttribute {
    /// A record that can be made from an object dropped on its list.
    template <class Record>
    class Castable {
    public:
        virtual ~Castable() = default;
        virtual Record OnCastToList(Engine::Ref<Engine::Object> element) const = 0;
    };

    bool add = true;
    bool remove = true;
    bool alwaysShow = false;
    bool defaultBackground = true;
    bool showHeader = true;
};

/// Offers the objects of one class to choose from.
struct ListTypeAttribute {
    class Taggable {
    public:
        virtual ~Taggable() = default;
        virtual std::string GetTag() const = 0;
    };

    class Droppable {
    public:
        virtual ~Droppable() = default;
        virtual std::string GetName() const = 0;
    };

    class PathProvider {
    public:
        virtual ~PathProvider() = default;
        virtual std::string TemplatePath() const = 0;
    };

    /// `path` is where the class keeps its templates, if it says.
    explicit ListTypeAttribute(const Engine::Type& objectType, std::string path = {})
        : path(std::move(path)), type(&objectType) {}

    std::string TagAndCondition() const;

    std::string path;
    std::vector<std::string> paths;
    std::vector<std::string> affixes;
    std::string conditions;
    bool isTagField = false;
    std::string tagField;
    std::string tagValue;
    const Engine::Type* type;
};

struct ListAssetsAttribute : ListTypeAttribute {
    using ListTypeAttribute::ListTypeAttribute;
};

struct ListTemplatesAttribute : ListTypeAttribute {
    using ListTypeAttribute::ListTypeAttribute;
};

/// Shows a field only while other fields have certain values.
struct ShowWhenAttribute {
    struct Property {};
    enum class Combine { And, Or };

    /// Each parameter is "field:value". Skips an empty one, and throws for one without the separator.
    ShowWhenAttribute(std::initializer_list<std::string> parameters);

    void SetVisible(bool isVisible) { visible = isVisible; }
    bool GetVisible() const { return visible; }

    std::vector<std::pair<std::string, std::string>> values;
    Combine combine = Combine::And;
    std::string label;
    std::string separator = ":";
    bool visible = true;
};

}  // namespace Core

namespace Tamsel {

struct FoldoutAttribute {};

}  // namespace Tamsel
