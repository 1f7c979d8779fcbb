#pragma once

#include <memory>
#include <optional>

#include "engine/content/Asset.h"

namespace Engine {

/// An effect or a piece of music in an Ogg Vorbis file, which is not opened until it is first played.
class Sound : public Asset {
public:
    static void Describe(TypeBuilder<Sound>& type);
    /// `name` is such as "sounds/coin". Throws when there is no such file.
    static std::unique_ptr<Sound> Import(const std::string& assetFolder, const std::string& name);

    const std::string& Path() const { return path; }
    /// In seconds. A damaged file is reported once, and has no length.
    float Length() const;

private:
    std::string path;
    mutable std::optional<float> length;
};

}  // namespace Engine
