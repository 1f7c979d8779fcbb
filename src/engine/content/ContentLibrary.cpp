/*
 * Finds content by name, builds it from parsed YAML or through an importer, and keeps it for later
 * requests. `LoadObject` looks in `named` first and otherwise lets `LoadUnknown` choose between an
 * asset, a template and an importer. Objects are entered in `named` before their fields are read,
 * so things that refer to each other in a ring can find one another. `Loading` wraps each load:
 * nested loads join the outermost one, which collects errors, makes the owed `WhenLoaded` calls
 * and undoes the new names on failure.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "engine/base/Format.h"
#include "engine/content/FieldReader.h"
#include "engine/content/TreeBuilder.h"
#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

constexpr std::string_view kExtension = ".yaml";
constexpr std::string_view kSceneList = "scenes";

// A failed lookup and an unknown class are both reported at `word`, so the error points to its
// place in the content.
const Type& TypeNamedBy(const Document& word) {
    const Type* const type = word.Blame([&] { return Registry::Find(word.Scalar()); });
    if (type == nullptr) {
        word.Fail(Format("there is no class named '{}'", word.text));
    }
    return *type;
}

}  // namespace

void ContentLibrary::AddImporter(std::string prefix, Importer importer) {
    importers.emplace_back(std::move(prefix), std::move(importer));
}

void ContentLibrary::Define(const std::string& name, const std::string& yaml) {
    // Replaces any earlier document of this name, but an object already loaded from it stays as it
    // is. Parsing comes first, so text that fails to parse stores nothing.
    documents.insert_or_assign(name, Document::Parse(yaml, Format("{}{}", name, kExtension)));
}

bool ContentLibrary::HasFile(const std::string& name) const {
    // `documents` is asked first, so defined content needs no file on disk.
    return documents.contains(name) || std::filesystem::is_regular_file(Format("{}/{}{}", folder, name, kExtension));
}

// Parses a file once and serves it from `documents` afterwards. The reference stays valid while
// more files are read, since map entries do not move; `LoadAsset` relies on this when it keeps a
// pointer to its source.
const Document& ContentLibrary::Read(const std::string& name) {
    if (!documents.contains(name)) {
        const std::ifstream file(Format("{}/{}{}", folder, name, kExtension));
        if (!file) {
            throw std::invalid_argument(Format("there is no content named '{}'", name));
        }
        Define(name, (std::ostringstream() << file.rdbuf()).str());
    }
    return documents.at(name);
}

Object& ContentLibrary::LoadObject(const std::string& name) {
    // Also true for a name whose object was released: the reference has emptied, so the content is
    // loaded again.
    if (!named[name]) {
        try {
            Loading([&] { LoadUnknown(name); });
        } catch (...) {
            // The lookup above has already made an empty entry, which must not stay behind.
            named.erase(name);
            throw;
        }
    }
    return *named.at(name);
}

const Document& ContentLibrary::ReadRecords(const std::string& name) {
    const Document& document = Read(name);
    if (document.shape == Document::Shape::Null) {
        document.Fail("the file is empty");
    }
    if (document.shape != Document::Shape::Map) {
        document.Fail("expected names with values");
    }
    return document;
}

// Tries a file of that exact name, then an entry in the file named by all but the last word, then
// the importers. For "data/currencies/coin" without a file of its own, the second step reads
// "data/currencies" and looks for the key "coin".
Object& ContentLibrary::LoadUnknown(const std::string& name) {
    if (HasFile(name)) {
        const Document& document = ReadRecords(name);
        // Either key marks the file as asset data; a file with neither describes a node tree.
        if (document.Find("type") != nullptr || document.Find("assets") != nullptr) {
            return LoadAsset(name, document, nullptr, nullptr);
        }
        return LoadTemplate(name, document);
    }
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos && HasFile(name.substr(0, slash))) {
        const std::string fileName = name.substr(0, slash);
        const std::string key = name.substr(slash + 1);
        const Document& file = ReadRecords(fileName);
        const Document* entry = nullptr;
        if (const Document* entries = file.Find("assets")) {
            // Fails, naming the file, unless the entries are names with values.
            entries->Map();
            entry = entries->Find(key);
        }
        if (entry != nullptr) {
            return LoadAsset(name, *entry, &file, nullptr);
        }
        throw std::invalid_argument(
            Format("there is no content named '{}', as {}{} holds no asset '{}'", name, fileName, kExtension, key));
    }
    // The first matching prefix wins, in the order added, so "art/icons/" must be added before
    // "art/" to have any effect.
    for (const auto& [prefix, importer] : importers) {
        if (name.starts_with(prefix)) {
            return Publish(name, importer(name));
        }
    }
    throw std::invalid_argument(Format("there is no content named '{}'", name));
}

Asset& ContentLibrary::Publish(const std::string& name, std::unique_ptr<Asset> asset) {
    // An inline asset has no name and is not entered in `named`, but the library owns it all the
    // same.
    if (!name.empty()) {
        asset->contentName = name;
        // Without a slash, `npos + 1` wraps to 0 and the whole name is taken.
        asset->assetName = name.substr(name.rfind('/') + 1);
        Name(name, *asset);
    }
    return Keep(std::move(asset));
}

void ContentLibrary::Name(const std::string& name, Object& object) {
    named[name] = object;
    // Remembered so that a failed load can take the name back.
    newNames.push_back(name);
}

Asset& ContentLibrary::LoadAsset(const std::string& name, const Document& own, const Document* shared,
                                 const Type* defaultType) {
    const Document* typeName = own.Find("type");
    // An entry's own type wins over the one at the head of its file; `defaultType` serves when
    // neither gives one.
    if (typeName == nullptr && shared != nullptr) {
        typeName = shared->Find("type");
    }
    const Type* const type = typeName != nullptr ? &TypeNamedBy(*typeName) : defaultType;
    if (type == nullptr || !type->IsA(TypeOf<Asset>())) {
        own.Fail("'type' must name a class of asset");
    }
    // The cast down to `Asset` relies on the `IsA` check above.
    auto* const made = static_cast<Asset*>(own.Blame([&] { return type->MakeObject(); }).release());
    // Must come before the fields are read, or a ring of references would load this asset again
    // without end.
    Asset& asset = Publish(name, std::unique_ptr<Asset>(made));

    const FieldReader reader(*this);
    // Errors that nested loads add while these fields are read count as damage too.
    const std::size_t errorsBefore = errors.size();
    if (shared != nullptr) {
        // The head's fields go first, and the entry's own are then read over them.
        reader.ReadFields(Value::Of(asset), *shared, {"type", "assets"});
    }
    reader.ReadFields(Value::Of(asset), own, {"type"});
    unchecked.push_back({asset, &own, errors.size() > errorsBefore});
    return asset;
}

Node& ContentLibrary::LoadTemplate(const std::string& name, const Document& document) {
    Node& root = *templates.emplace_back(std::make_unique<Node>("Template"));
    // Named before it is built, so a reference back to this template finds the node under
    // construction.
    Name(name, root);
    TreeBuilder(*this).Build(root, document);
    return root;
}

void ContentLibrary::Report(const ContentError& error) {
    // No load is under way to collect the error, so it goes straight to the caller.
    if (loadDepth == 0) {
        throw error;
    }
    // A file that cannot be read is met again by everything that names it.
    for (const std::string& line : error.Lines()) {
        if (std::ranges::find(errors, line) == errors.end()) {
            errors.push_back(line);
        }
    }
}

// Only the outermost call does more than run `load`. While it is active `loadDepth` stays 1, and
// that sends errors to the list in `Report` and makes inner calls return early.
void ContentLibrary::Loading(const std::function<void()>& load) {
    if (loadDepth > 0) {
        load();
        return;
    }
    // Resets the state of the load on success and failure alike, so that the next one starts
    // afresh.
    const auto settle = [this](bool hasFailed) {
        loadDepth = 0;
        unchecked.clear();
        if (hasFailed) {
            for (const std::string& name : newNames) {
                named.erase(name);
            }
        }
        newNames.clear();
    };
    loadDepth = 1;
    try {
        try {
            load();
        } catch (const ContentError& error) {
            Report(error);
        }
        // `WhenLoaded` may load more and so append to `unchecked`. The index and the copied entry
        // stay valid when the vector grows, and the size is read again each time, so new entries
        // get their turn.
        for (std::size_t i = 0; i < unchecked.size(); ++i) {
            const Unchecked owed = unchecked[i];
            if (!owed.isDamaged && owed.object) {
                Attempt(*owed.source, [&] { owed.object->WhenLoaded(); });
            }
        }
    } catch (...) {
        // Reached by exceptions other than a `ContentError`: these give up the load and replace
        // the errors collected so far.
        errors.clear();
        settle(true);
        throw;
    }
    settle(!errors.empty());
    if (!errors.empty()) {
        // The exchange hands over the list and leaves it empty for the next load.
        throw ContentError(std::exchange(errors, {}));
    }
}

std::vector<std::string> ContentLibrary::SceneNames() {
    std::vector<std::string> names;
    for (const Document& item : Read(std::string(kSceneList)).Sequence()) {
        names.push_back(item.Scalar());
    }
    return names;
}

// The caller owns the scene; unlike a template it is not kept or named, so each call builds a new
// one.
ContentLibrary::BuiltScene ContentLibrary::BuildScene(const std::string& name) {
    const Document& document = ReadRecords(name);
    BuiltScene scene{std::make_unique<Node>("Scene"), {}};
    if (const Document* first = document.Find(TreeBuilder::kCreateFirstKey)) {
        for (const Document& typeName : first->Sequence()) {
            scene.createFirst.push_back(&TypeNamedBy(typeName));
        }
    }
    Loading([&] { TreeBuilder(*this).Build(*scene.root, document); });
    return scene;
}

void ContentLibrary::LoadEverything() {
    // A set gives a sorted order that does not depend on how the directory is walked.
    std::set<std::string> names;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (file.path().extension() == kExtension) {
            // Turns a path such as "data/currencies.yaml" below the folder into the name
            // "data/currencies".
            names.insert(file.path().lexically_relative(folder).replace_extension());
        }
    }
    const auto attempt = [this](const std::function<void()>& work) {
        try {
            work();
        } catch (const ContentError& error) {
            Report(error);
        }
    };
    // Kept until the load ends, when its components are checked.
    std::vector<BuiltScene> scenes;
    Loading([&] {
        for (const std::string& name : names) {
            // Passes over the scene list and everything whose name begins with it; the listed
            // scenes are built below.
            if (name.starts_with(kSceneList) || name.starts_with("screens/")) {
                continue;
            }
            attempt([&] {
                if (const Document* entries = ReadRecords(name).Find("assets")) {
                    for (const Document& entry : entries->Map()) {
                        // Each entry has its own attempt, so an error in one does not keep the
                        // others from being loaded.
                        attempt([&] { LoadObject(name + "/" + entry.key); });
                    }
                } else {
                    LoadObject(name);
                }
            });
        }
        for (const std::string& name : SceneNames()) {
            attempt([&] { scenes.push_back(BuildScene(name)); });
        }
    });
}

Asset& ContentLibrary::Keep(std::unique_ptr<Asset> asset) {
    return *assets.emplace_back(std::move(asset));
}

Asset& ContentLibrary::CopyAsset(const Asset& original) {
    // Makes the object from its run-time type, so a copy asked for through a base class keeps its
    // real class.
    Asset& copy = Keep(std::unique_ptr<Asset>(static_cast<Asset*>(original.GetType().MakeObject().release())));
    Value::Of(copy).CopyFrom(Value::Of(original));
    return copy;
}

void ContentLibrary::Release(Ref<Asset> asset) {
    // Compares addresses; an asset that the library does not own is left alone.
    const auto place = std::ranges::find(assets, asset.Get(), &std::unique_ptr<Asset>::get);
    if (place != assets.end()) {
        // Freed after the list is whole again, since its destructor may release others.
        const std::unique_ptr<Asset> released = std::move(*place);
        assets.erase(place);
    }
}

}  // namespace Engine
