/*
 * Builds a noise from content, field by field or from bare text through `Named`, and sends it to
 * `NoiseManager` to be played.
 */
#include "foundation/audio/Noise.h"

#include "engine/audio/Sound.h"
#include "engine/content/ContentLibrary.h"
#include "engine/reflection/Reflect.h"
#include "foundation/audio/NoiseManager.h"
#include "foundation/audio/NoiseSet.h"

namespace Brumo {

void Noise::Describe(Engine::TypeBuilder<Noise>& type) {
    type.Field("noiseSetName", &Noise::noiseSetName)
        .Field("noiseSet", &Noise::noiseSet)
        .Field("audioClipIndex", &Noise::audioClipIndex)
        .Field("audioClipName", &Noise::audioClipName)
        .Field("audioClip", &Noise::audioClip)
        .Field("pitch", &Noise::pitch)
        .Field("loop", &Noise::loop)
        .Field("pitchVariation", &Noise::pitchVariation)
        .FromText(&Noise::Named);
}

Noise Noise::Named(std::string_view name) {
    constexpr std::string_view kFolder = "sounds/";
    // Both "coin" and "sounds/coin" load "sounds/coin".
    const std::string contentName = std::string(name.starts_with(kFolder) ? "" : kFolder).append(name);
    // Name and index stay unset, so the set later looks for the clip itself.
    return {.audioClip = Engine::Content().Load<Engine::Sound>(contentName)};
}

void Noise::Play() const {
    // A noise with just a name or an index stays silent here.
    if (audioClip) {
        NoiseManager::MakeNoise(*this);
    }
}

}  // namespace Brumo
