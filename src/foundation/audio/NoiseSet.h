#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/audio/SetRunner.h"

namespace Engine {
class AudioGroup;
}

namespace Brumo {

/// A group of sounds that play by one rule and are switched on and off together. The settings find a set by the end of
/// its node's name: "Music" or "SFX".
class NoiseSet : public Engine::Component {
public:
    enum class NoiseSetType { SingularStream, MultipleInstance };
    using CallMe = std::function<void(int frame)>;
    using CallMeAfter = std::function<void()>;

    static void Describe(Engine::TypeBuilder<NoiseSet>& type);

    void Play(const Noise& noise) { Runner().Play(noise, active); }
    void ChangeTrack(const Noise& noise) { Runner().ChangeTrack(noise, active); }
    void Pause() { Runner().Pause(); }
    void Resume() { Runner().Resume(); }
    void ChangeActive(bool nActive);
    bool IsActive() const { return active; }

    const std::vector<Engine::Ref<Engine::Sound>>& GetAudioClips() const { return sounds; }

    /// Calls with 0 at once, and with the next number on each following frame.
    void StartCallMeBack(int frames, CallMe callMe);
    void StartCallMeBackAfter(float time, CallMeAfter callMeAfter) { RunAfter(time, std::move(callMeAfter)); }

    /// The output of the extra sources that overlapping effects need.
    Engine::Ref<Engine::AudioGroup> audioMixerGroup;

    /// The music: the single-stream set that was created last.
    static inline Engine::Ref<NoiseSet> Stream;

private:
    void WhenCreated() override;

    /// Made on first use, because the settings switch a set before it has been created.
    SetRunner& Runner();
    Engine::Routine CountFrames(int frames, CallMe callMe);

    NoiseSetType noiseSetType = NoiseSetType::SingularStream;
    bool active = true;
    std::vector<Engine::Ref<Engine::Sound>> sounds;
    std::unique_ptr<SetRunner> setRunner;
};

void Describe(Engine::EnumBuilder<NoiseSet::NoiseSetType>& type);

}  // namespace Brumo
