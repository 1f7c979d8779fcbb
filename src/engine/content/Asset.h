#pragma once

#include "engine/reflection/Object.h"

namespace Engine {

/// Data that belongs to no node: a currency, a clip, a picture. The content library owns it, so it outlives scene
/// loads.
class Asset : public Object {
public:
    using RootClass = Asset;

    static void Describe(TypeBuilder<Asset>& type);

    /// The `name` that content gave, or else the last word of the content name.
    const std::string& Name() const override { return assetName; }
    void SetName(std::string name) { assetName = std::move(name); }

    /// What content calls the asset, such as "data/currencies/coin"; empty for one made inline or at run time.
    const std::string& ContentName() const { return contentName; }

private:
    friend class ContentLibrary;

    std::string assetName;
    std::string contentName;
};

}  // namespace Engine
