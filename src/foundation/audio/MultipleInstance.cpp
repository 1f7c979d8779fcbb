/*
 * Plays each effect on an idle source, so that a repeat doesn't cut off the one still sounding.
 * `Play` finds the clip's own source, and `IdleInstanceOf` picks that one, an idle extra or a new
 * one.
 */
#include "foundation/audio/MultipleInstance.h"

#include "engine/audio/AudioSource.h"
#include "foundation/audio/NoiseSet.h"

namespace Brumo {

void MultipleInstance::Play(const Noise& noise) {
    const Source own = GetAudioSource(noise);
    if (const Source source = own ? IdleInstanceOf(own) : nullptr) {
        // A pitch of 1 with a variation of 0.1 gives 0.9 to 1.1.
        source->pitch = noise.pitch + noise.pitchVariation * std::uniform_real_distribution<float>(-1, 1)(pitchDice);
        source->Play();
    }
}

void MultipleInstance::SetActive(bool active) {
    if (!active) {
        for (const Source& source : GetAudioSources()) {
            source->Stop();
        }
    }
}

SetRunner::Source MultipleInstance::IdleInstanceOf(const Source& own) {
    if (!own->IsPlaying()) {
        return own;
    }
    if (instances.ContainsKey(own)) {
        for (const Source& extra : instances[own]) {
            if (!extra->IsPlaying()) {
                return extra;
            }
        }
        // The clip's own source isn't counted, so with six extras seven can sound at once.
        if (instances[own].size() >= kInstanceLimit) {
            return nullptr;
        }
    }
    const Source added = AddAudioSource(own->clip);
    added->outputGroup = noiseSet.audioMixerGroup;
    instances.AddTo(own, added);
    return added;
}

}  // namespace Brumo
