#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Sound.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A volume that several sources share.
class AudioGroup : public Asset {
public:
    static void Describe(TypeBuilder<AudioGroup>& type);

    float volume = 1;
};

/// Plays one sound at a time, until it is stopped or disabled. Whether it is playing follows the unscaled clock and not
/// the device, so a run is the same with sound as without.
class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    /// From the beginning.
    void Play();
    void Stop();
    void Pause();
    /// Goes on from where `Pause` left it.
    void Resume();

    bool IsPlaying() const { return state == State::Playing; }
    /// Seconds into the clip.
    float Position() const { return position; }

    Ref<Sound> clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    Ref<AudioGroup> outputGroup;

private:
    enum class State { Stopped, Playing, Paused };

    void WhenDisabled() override { Stop(); }
    void EachLateFrame() override;
    void UpdateVoice();

    State state = State::Stopped;
    float position = 0;
    float length = 0;
    /// It may outlast the playing state a little, to let the device finish.
    std::unique_ptr<AudioOutput::Voice> voice;
};

}  // namespace Engine
