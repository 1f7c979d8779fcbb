#pragma once

#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

namespace Engine {
class Sound;
}

namespace Brumo {

class NoiseSet;

/// A sound as content describes it: which clip, in which set, at what pitch. Content may give just the clip's name, as
/// in `sound: coin`.
struct Noise {
    static void Describe(Engine::TypeBuilder<Noise>& type);
    /// The noise of "sounds/NAME". Throws when there is no such sound.
    static Noise Named(std::string_view name);

    /// Does nothing without an `audioClip`, and throws when the scene has no `NoiseManager`.
    void Play() const;
    void RandomizePitch(float variation) { pitchVariation = variation; }

    /// Names the set when `noiseSet` is not one of the manager's. With neither, it is the set that holds the clip.
    std::string noiseSetName;
    Engine::Ref<NoiseSet> noiseSet;
    /// The clip's place in the set, from 1. It is used, and its name remembered, when the name matches nothing.
    int audioClipIndex = 0;
    mutable std::string audioClipName;
    Engine::Ref<Engine::Sound> audioClip;
    /// Only effects heed the pitch and its spread, and only music loops.
    float pitch = 1;
    bool loop = false;
    float pitchVariation = 0;
};

}  // namespace Brumo
