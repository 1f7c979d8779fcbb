#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Node.h"

// A scene path names a node or a component in a way that survives a restart: "Canvas/List/Item|<2-Button". A name has
// its sibling index only where a sibling shares the name, and the class of a component comes last.
namespace Core {

/// Empty for anything but a node or a component.
std::string GetScenePath(Engine::Ref<Engine::Object> objectReference);
std::string GetObjectPath(const Engine::Node& node);
std::string GetAdjustedName(const Engine::Node& node);
bool HasNamesakeSiblings(const Engine::Node& node);

/// Empty when the scene has no such thing. Throws for an empty path.
Engine::Ref<Engine::Object> GetByScenePath(std::string_view scenePath);

}  // namespace Core
