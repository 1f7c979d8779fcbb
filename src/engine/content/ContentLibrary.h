#pragma once

#include <map>

#include "engine/base/Shared.h"
#include "engine/base/TypeName.h"
#include "engine/content/Asset.h"
#include "engine/content/Document.h"
#include "engine/scene/Node.h"

namespace Engine {

/// Reads what lies under the assets folder, each thing when it is first named, and owns every asset and template for
/// the rest of the run. A thing's name is its path without the extension. docs/content.md describes the files.
class ContentLibrary {
public:
    /// Makes the asset for a file that is not YAML, and throws when it is missing or damaged.
    using Importer = std::function<std::unique_ptr<Asset>(const std::string& name)>;

    /// A scene that is built and filled, but has heard no hook.
    struct BuiltScene {
        std::unique_ptr<Node> root;
        std::vector<const Type*> createFirst;
    };

    explicit ContentLibrary(std::string folder = {}) : folder(std::move(folder)) {}

    const std::string& Folder() const { return folder; }

    /// Hands the names that begin with `prefix`, such as "art/", to an importer.
    void AddImporter(std::string prefix, Importer importer);
    /// Stands in for the file of this name.
    void Define(const std::string& name, const std::string& yaml);

    /// An asset, a template's root node, or a component on that root. Throws when there is no such thing.
    template <class T>
    T& Load(const std::string& name) {
        Object& object = LoadObject(name);
        const Ref<Node> root = dynamic_cast<Node*>(&object);
        T* const found = root && !std::is_same_v<T, Node> ? root->Find<T>().Get() : dynamic_cast<T*>(&object);
        if (found == nullptr) {
            throw std::invalid_argument("'" + name + "' is not a " + ShortNameOf(typeid(T)));
        }
        return *found;
    }
    Object& LoadObject(const std::string& name);

    /// Loads every file but the screens, which are parts of scenes, and builds every scene. Like any load, it goes on
    /// past an error and then throws one `ContentError` with all of them.
    void LoadEverything();

    /// The scenes that scenes.yaml lists, by index.
    std::vector<std::string> SceneNames();
    BuiltScene BuildScene(const std::string& name);
    const Document& Read(const std::string& name);

    /// A new asset, which lasts until it is released.
    template <class T>
    T& Create() {
        return static_cast<T&>(Keep(std::unique_ptr<Asset>(new T())));
    }
    template <class T>
    T& Copy(const T& original) {
        return static_cast<T&>(CopyAsset(original));
    }
    Asset& Keep(std::unique_ptr<Asset> asset);
    void Release(Ref<Asset> asset);

    /// The loaded assets of a class or interface, oldest first.
    template <class T>
    std::vector<Ref<T>> Assets() const {
        std::vector<Ref<T>> found;
        for (const auto& asset : assets) {
            if (T* match = dynamic_cast<T*>(asset.get())) {
                found.emplace_back(match);
            }
        }
        return found;
    }

    /// The components of a class or interface on every loaded template.
    template <class T>
    std::vector<Ref<T>> TemplateComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& root : templates) {
            const auto below = root->template FindAllBelow<T>(Include::Inactive);
            found.insert(found.end(), below.begin(), below.end());
        }
        return found;
    }

private:
    friend class FieldReader;
    friend class TreeBuilder;

    /// An object whose `WhenLoaded` is still owed; none is owed to one whose fields could not all be read.
    struct Unchecked {
        Ref<Object> object;
        const Document* source = nullptr;
        bool isDamaged = false;
    };

    /// Runs `work`, and reports what it throws as an error at `place`. A load goes on after an error, so that it can
    /// tell of every one when it ends; outside a load, the error is thrown at once.
    template <class Work>
    void Attempt(const Document& place, Work&& work) {
        try {
            place.Blame(work);
        } catch (const ContentError& error) {
            Report(error);
        }
    }
    void Report(const ContentError& error);
    std::size_t ErrorCount() const { return errors.size(); }

    bool HasFile(const std::string& name) const;
    /// A file that must hold names with values, as all but the list of scenes do.
    const Document& ReadRecords(const std::string& name);
    Object& LoadUnknown(const std::string& name);
    Asset& Publish(const std::string& name, std::unique_ptr<Asset> asset);
    /// `shared` is the head of the file when that holds several assets. An empty name makes an inline asset.
    Asset& LoadAsset(const std::string& name, const Document& own, const Document* shared, const Type* defaultType);
    Node& LoadTemplate(const std::string& name, const Document& document);
    Asset& CopyAsset(const Asset& original);
    /// Runs `load`. The outermost one then runs the owed `WhenLoaded` calls, by when rings of references are complete,
    /// and throws the errors that were reported. What it named is then forgotten, to be read again when next asked for.
    void Loading(const std::function<void()>& load);
    void Name(const std::string& name, Object& object);

    std::string folder;
    std::vector<std::pair<std::string, Importer>> importers;
    std::map<std::string, Document> documents;
    std::map<std::string, Ref<Object>> named;
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<std::unique_ptr<Node>> templates;
    std::vector<Unchecked> unchecked;
    int loadDepth = 0;
    /// Those of the load under way.
    std::vector<std::string> errors;
    std::vector<std::string> newNames;
};

inline ContentLibrary& Content() {
    return Shared<ContentLibrary>();
}

}  // namespace Engine
