#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

namespace Engine {

/// Something with an identity that fields can refer to: a node, a component or an asset.
class Object : public Tracked {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The description of the object's exact class, which must be registered.
    const Type& GetType() const;

    /// Above 0 and unique in this process. It differs between runs, so it is never saved.
    int InstanceId() const { return instanceId; }

    virtual const std::string& Name() const = 0;

    /// Runs once for an object that was read from content, after all that it refers to is filled, and before any other
    /// hook. The place to check and derive values; what it throws becomes a content error.
    virtual void WhenLoaded() {}

private:
    int instanceId;
};

}  // namespace Engine
