#pragma once

#include <vector>

#include "foundation/audio/Noise.h"

namespace Engine {
class AudioSource;
}

namespace Brumo {

/// How a `NoiseSet` plays its sounds. It gives the set's node one audio source for each clip.
class SetRunner {
public:
    explicit SetRunner(NoiseSet& noiseSet);
    virtual ~SetRunner() = default;

    virtual void Play(const Noise& noise) = 0;
    /// `active` is the set's switch; by default nothing plays while it is off.
    virtual void Play(const Noise& noise, bool active);
    /// Makes the clip the one that plays in place of the last; by default it simply plays.
    virtual void ChangeTrack(const Noise& noise, bool active) { Play(noise, active); }
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void SetActive(bool active) = 0;

protected:
    using Source = Engine::Ref<Engine::AudioSource>;

    /// The clip's own source, by name and failing that by index. Empty, with a warning, when the set has none.
    Source GetAudioSource(const Noise& noise) const;
    /// Every source at or below the set's node.
    std::vector<Source> GetAudioSources() const;
    Source AddAudioSource(Engine::Ref<Engine::Sound> clip) const;

    NoiseSet& noiseSet;

private:
    Source FindAudioSource(const Noise& noise) const;

    std::vector<Source> audioSources;
};

}  // namespace Brumo
