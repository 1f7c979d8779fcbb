#pragma once

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/graphics/Image.h"
#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"

namespace Ambassador {

/// The drawn flags: sprites named `prefix` and a country's code in lower case.
class FlagSet : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<FlagSet>& type);

    /// Empty where no flag of that country is drawn.
    Engine::Ref<Engine::Sprite> GetFlag(const std::string& code) const;

    std::string prefix;
    std::vector<Engine::Ref<Engine::Sprite>> atlas;
};

/// Shows a country's flag on an image, and hides the image for a country without one.
class Flag : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<Flag>& type);

    void SetFlag(const std::string& countryCode);

    Engine::Ref<FlagSet> flagSet;
    /// The image on the same node where none is given.
    Engine::Ref<Engine::Image> image;
};

}  // namespace Ambassador
