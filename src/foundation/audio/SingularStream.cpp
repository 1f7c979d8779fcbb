/*
 * Tracks which music source is current, which ones are suspended because the set is off, and which
 * one waits for `Resume`. A track is started first, and `SetActive` then pauses it if the set is
 * off, so switching on only has to resume the suspended list.
 */
#include "foundation/audio/SingularStream.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "foundation/audio/NoiseSet.h"

namespace Brumo {

void SingularStream::Play(const Noise& noise) {
    if (const Source source = GetAudioSource(noise)) {
        source->loop = noise.loop;
        source->Play();
        playingAudioSource = source;
    }
}

void SingularStream::Play(const Noise& noise, bool active) {
    Play(noise);
    SetActive(active);
}

void SingularStream::ChangeTrack(const Noise& noise, bool active) {
    const Source next = GetAudioSource(noise);
    if (!next || next == playingAudioSource) {
        return;
    }
    const Source previous = std::exchange(playingAudioSource, next);
    next->loop = noise.loop;
    if (previous) {
        // `awaitingAudioSource` keeps its value after `Resume`, so its track may be playing again
        // or be suspended by the switch. Only when it is neither does `Pause` still hold it. This
        // is worked out before `Stop` and the erasure change the answer.
        const bool held = previous == awaitingAudioSource && !previous->IsPlaying() &&
                          std::ranges::find(suspendedAudioSources, previous) == suspendedAudioSources.end();
        previous->Stop();
        // Otherwise switching the set on would resume the replaced track beside the new one.
        std::erase(suspendedAudioSources, previous);
        if (previous == awaitingAudioSource) {
            awaitingAudioSource = next;
        }
        if (held) {
            return;
        }
    }
    next->Play();
    SetActive(active);
}

void SingularStream::Pause() {
    if (noiseSet.IsActive() && playingAudioSource) {
        playingAudioSource->Stop();
        awaitingAudioSource = playingAudioSource;
    }
}

void SingularStream::Resume() {
    if (awaitingAudioSource) {
        awaitingAudioSource->Play();
        SetActive(noiseSet.IsActive());
    }
}

void SingularStream::SetActive(bool active) {
    if (active) {
        // The list is emptied as it is read, so switching on twice resumes nothing twice.
        for (const Source& source : std::exchange(suspendedAudioSources, {})) {
            source->Resume();
        }
        return;
    }
    for (const Source& source : GetAudioSources()) {
        if (source->IsPlaying()) {
            suspendedAudioSources.push_back(source);
            source->Pause();
            Engine::Log::Info("Added to suspended set");
        }
    }
}

}  // namespace Brumo
