/*
 * Turns a remote text into a typed value with a local fallback. GetValue takes the key from the
 * path, asks ConfigurableManager for its text and hands that to GetFromString. A missing manager,
 * an empty text or one that is no valid `T` ends in the local `value`.
 */
#include "foundation/configuration/ConfigurableValue.h"

#include "engine/base/Format.h"
#include "engine/base/Letters.h"
#include "engine/reflection/Reflect.h"
#include "foundation/configuration/ConfigurableManager.h"
#include "foundation/core/Texts.h"

namespace Rudivuz {

template <class T>
void ConfigurableValue<T>::Describe(Engine::TypeBuilder<ConfigurableValue>& type) {
    type.Field("value", &ConfigurableValue::value).Field("configurable", &ConfigurableValue::configurable);
}

template <class T>
std::string ConfigurableValue<T>::GetId(const std::string& configurable) {
    return Core::FromLast(configurable, "/");
}

template <class T>
T ConfigurableValue<T>::GetValue() const {
    const auto manager = ConfigurableManager::Instance;
    const std::string text = manager ? manager->GetValue(GetId(configurable)) : "";
    return text.empty() ? value : GetFromString(text);
}

template <class T>
T ConfigurableValue<T>::GetFromString(const std::string& text) const {
    try {
        // Only a bool is lowered, so "TRUE" is parsed as "true" while a string keeps its letters.
        return Engine::Parse<T>(std::is_same_v<T, bool> ? Engine::ToLower(text) : text);
    } catch (const std::invalid_argument&) {
        return value;
    }
}

template <class T>
std::string ConfigurableValue<T>::ToString() const {
    return Engine::Format("{}", value);
}

// The template bodies stand in this file, so a `T` without a line here would fail to link.
template struct ConfigurableValue<bool>;
template struct ConfigurableValue<float>;
template struct ConfigurableValue<int>;
template struct ConfigurableValue<std::string>;

}  // namespace Rudivuz
