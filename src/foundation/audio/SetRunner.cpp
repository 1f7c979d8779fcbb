/*
 * Gives each clip of a set a source, and finds that source again for a noise. How the source is
 * then played is left to the derived runners.
 */
#include "foundation/audio/SetRunner.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Sound.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "foundation/audio/NoiseSet.h"
#include "foundation/core/Collections.h"

namespace Brumo {

SetRunner::SetRunner(NoiseSet& noiseSet) : noiseSet(noiseSet) {
    // One source for each clip, in the same order, so an index that fits the sources also fits the
    // clips.
    for (const auto& clip : noiseSet.GetAudioClips()) {
        audioSources.push_back(AddAudioSource(clip));
    }
}

void SetRunner::Play(const Noise& noise, bool active) {
    if (active) {
        Play(noise);
    }
}

SetRunner::Source SetRunner::GetAudioSource(const Noise& noise) const {
    Source source = FindAudioSource(noise);
    // Index 3 reads the clip at 2, and 0 becomes -1, which is no place in the list. The second
    // search goes by the name just stored, so of two clips with one name the first is played.
    if (const int index = noise.audioClipIndex - 1; !source && Core::CanHaveIndex(audioSources, index)) {
        noise.audioClipName = noiseSet.GetAudioClips()[static_cast<std::size_t>(index)]->Name();
        source = FindAudioSource(noise);
    }
    if (!source) {
        Engine::Log::Warning(Engine::Format("{} has no sound '{}'", noiseSet.Name(), noise.audioClipName));
    }
    return source;
}

std::vector<SetRunner::Source> SetRunner::GetAudioSources() const {
    // Also finds sources that `audioSources` doesn't list, such as the extras for overlapping
    // effects.
    return noiseSet.GetNode().FindAllBelow<Engine::AudioSource>();
}

SetRunner::Source SetRunner::AddAudioSource(Engine::Ref<Engine::Sound> clip) const {
    auto& source = noiseSet.GetNode().Add<Engine::AudioSource>();
    source.clip = clip;
    return source;
}

SetRunner::Source SetRunner::FindAudioSource(const Noise& noise) const {
    // The clip itself is compared only when the noise has neither a name nor an index.
    const bool namesOnlyItsClip = noise.audioClipName.empty() && noise.audioClipIndex <= 0;
    const auto source = std::ranges::find_if(audioSources, [&](const Source& own) {
        return namesOnlyItsClip ? own->clip == noise.audioClip : own->clip->Name() == noise.audioClipName;
    });
    return source != audioSources.end() ? *source : nullptr;
}

}  // namespace Brumo
