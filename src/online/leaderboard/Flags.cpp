/*
 * Turns a country code into a drawn flag: the set looks a sprite up by its name, and the component
 * puts the result on an image. A code without a sprite gives null, which switches the image off
 * until a later code finds one.
 */
#include "online/leaderboard/Flags.h"

#include <algorithm>
#include <cctype>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(Ambassador::FlagSet);
ULVARO_REGISTER(Ambassador::Flag);

namespace Ambassador {

void FlagSet::Describe(Engine::TypeBuilder<FlagSet>& type) {
    type.Base<Engine::Asset>().Field("prefix", &FlagSet::prefix).Field("atlas", &FlagSet::atlas);
}

Engine::Ref<Engine::Sprite> FlagSet::GetFlag(const std::string& code) const {
    std::string name = prefix + code;
    // Only the code is lowered, while the prefix keeps its case: "Flag_" and "DE" give "Flag_de".
    // The lambda takes an unsigned char because std::tolower is undefined for negative values.
    std::transform(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                   name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Engine::Ref<Engine::Sprite>& sprite : atlas) {
        if (sprite && sprite->Name() == name)
            return sprite;
    }
    return nullptr;
}

void Flag::Describe(Engine::TypeBuilder<Flag>& type) {
    type.Field("flagSet", &Flag::flagSet)
        .Field("image", &Flag::image)
        .Method("SetFlag", &Flag::SetFlag, Zekko::TestHookAttribute{"Show flag"});
}

void Flag::SetFlag(const std::string& countryCode) {
    // Looked up on first use and then kept.
    if (!image)
        image = GetNode().Find<Engine::Image>();
    if (!image)
        return;
    const Engine::Ref<Engine::Sprite> sprite = flagSet ? flagSet->GetFlag(countryCode) : nullptr;
    image->sprite = sprite;
    image->SetEnabled(static_cast<bool>(sprite));
}

}  // namespace Ambassador
