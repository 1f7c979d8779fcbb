/*
 * Runs each sound as a clock and a device voice side by side. Play measures the clip and asks for
 * a voice; from then on EachLateFrame moves the position, ends the sound when the clip runs out,
 * and hands the current settings to the voice. The state comes from the clock alone, so a missing,
 * refused or finished voice changes only what is heard.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

/// A sound at no speed at all would never end.
constexpr float kLowestPitch = 0.05f;

}  // namespace

ULVARO_REGISTER(AudioGroup);
ULVARO_REGISTER(AudioSource);

void AudioGroup::Describe(TypeBuilder<AudioGroup>& type) {
    type.Field("volume", &AudioGroup::volume);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("pitch", &AudioSource::pitch)
        .Field("volume", &AudioSource::volume)
        .Field("outputGroup", &AudioSource::outputGroup);
}

void AudioSource::Play() {
    Stop();
    length = clip ? clip->Length() : 0;
    // Past this check the length is above zero, which the fmod in EachLateFrame relies on.
    if (length <= 0 || !IsActiveAndEnabled()) {
        return;
    }
    state = State::Playing;
    if (AudioOutput* output = Provided<AudioOutput>()) {
        // It starts late in the frame, so a sound that is paused or stopped straight away is never heard.
        voice = output->MakeVoice(*clip);
    }
}

void AudioSource::Stop() {
    state = State::Stopped;
    position = 0;
    voice.reset();
}

void AudioSource::Pause() {
    if (state == State::Playing) {
        state = State::Paused;
    }
}

void AudioSource::Resume() {
    if (state == State::Paused) {
        state = State::Playing;
    }
}

void AudioSource::EachLateFrame() {
    if (state == State::Playing) {
        position += Time::UnscaledDelta() * std::max(pitch, kLowestPitch);
        if (loop) {
            // Keeps the overshoot: 2.3 seconds into a clip of 2 seconds becomes 0.3.
            position = std::fmod(position, length);
        } else if (position >= length) {
            state = State::Stopped;
        }
    }
    // Runs in every state, since a paused voice has to be told so.
    UpdateVoice();
}

void AudioSource::UpdateVoice() {
    if (voice && !voice->Update({.pitch = std::max(pitch, kLowestPitch),
                                 .volume = volume * (outputGroup ? outputGroup->volume : 1),
                                 .loop = loop,
                                 .isPaused = state == State::Paused})) {
        voice.reset();
    }
}

}  // namespace Engine
