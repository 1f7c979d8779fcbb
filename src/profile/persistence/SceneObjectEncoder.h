#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace Cassette {
class PersistentItems;
}

/// Names objects in messages between two devices that run the same build, by their position in the item table.
class SceneObjectEncoder {
public:
    /// That of the scene's persistence manager, unless another was set.
    static Cassette::PersistentItems& PersistentItems();
    static void SetPersistentItems(Engine::Ref<Cassette::PersistentItems> table);

    /// "null" for no object, and "-1" for one that is not listed.
    static std::string GetId(Engine::Ref<const Engine::Object> object);

    /// Empty for any text that does not name a `T`.
    template <class T>
    static Engine::Ref<T> Get(std::string_view text) {
        const Engine::Ref<Engine::Object> object = GetObject(text);
        const Engine::Ref<Engine::Node> node = object.As<Engine::Node>();
        return node && !object.As<T>() ? node->Find<T>() : object.As<T>();
    }

    template <class T>
    static std::vector<std::string> Convert(const std::vector<Engine::Ref<T>>& objects) {
        std::vector<std::string> texts;
        texts.reserve(objects.size());
        for (const Engine::Ref<T>& object : objects) {
            texts.push_back(GetId(object));
        }
        return texts;
    }

    template <class T>
    static std::vector<Engine::Ref<T>> Deconvert(const std::vector<std::string>& texts) {
        std::vector<Engine::Ref<T>> objects;
        objects.reserve(texts.size());
        for (const std::string& text : texts) {
            objects.push_back(Get<T>(text));
        }
        return objects;
    }

private:
    static Engine::Ref<Engine::Object> GetObject(std::string_view text);
};
