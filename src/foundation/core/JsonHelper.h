/*
 * Passes vectors through a reflected wrapper, whose description gives the JSON reader and writer
 * the member name to use.
 */
#pragma once

#include <vector>

#include "engine/reflection/Reflect.h"
#include "engine/storage/Json.h"

/// Arrays as JSON objects whose one member is "Items".
namespace Core::JsonHelper {

template <class T>
struct Wrapper {
    static void Describe(Engine::TypeBuilder<Wrapper>& type) { type.Field("Items", &Wrapper::items); }

    std::vector<T> items;
};

template <class T>
std::string ToJson(std::vector<T> array) {
    Wrapper<T> wrapper{std::move(array)};
    return Engine::Json::Write(Engine::Value::Of(wrapper));
}

template <class T>
std::vector<T> FromJson(std::string_view json) {
    Wrapper<T> wrapper;
    Engine::Json::Read(json, Engine::Value::Of(wrapper));
    // A member is not moved implicitly on return, so without std::move the whole vector would be
    // copied.
    return std::move(wrapper.items);
}

}  // namespace Core::JsonHelper
