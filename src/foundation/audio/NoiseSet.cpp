/*
 * Ties a group of clips to the runner that its type calls for, and passes the switch on to it.
 * `Runner` reads the type only when it builds the runner, so a later change of type has no effect.
 */
#include "foundation/audio/NoiseSet.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflection/Reflect.h"
#include "foundation/audio/MultipleInstance.h"
#include "foundation/audio/SingularStream.h"

namespace Brumo {

ULVARO_REGISTER(NoiseSet);

void Describe(Engine::EnumBuilder<NoiseSet::NoiseSetType>& type) {
    type.Names({"SingularStream", "MultipleInstance"});
}

void NoiseSet::Describe(Engine::TypeBuilder<NoiseSet>& type) {
    type.Field("noiseSetType", &NoiseSet::noiseSetType)
        .Field("active", &NoiseSet::active)
        .Field("audioMixerGroup", &NoiseSet::audioMixerGroup)
        .Field("sounds", &NoiseSet::sounds);
}

void NoiseSet::ChangeActive(bool nActive) {
    active = nActive;
    Runner().SetActive(active);
}

void NoiseSet::StartCallMeBack(int frames, CallMe callMe) {
    StartRoutine(CountFrames(frames, std::move(callMe)));
}

void NoiseSet::WhenCreated() {
    // Adds the audio sources now, unless an earlier call has done so.
    Runner();
    if (noiseSetType == NoiseSetType::SingularStream) {
        Stream = this;
    }
}

SetRunner& NoiseSet::Runner() {
    if (!setRunner && noiseSetType == NoiseSetType::SingularStream) {
        setRunner = std::make_unique<SingularStream>(*this);
    } else if (!setRunner) {
        setRunner = std::make_unique<MultipleInstance>(*this);
    }
    return *setRunner;
}

// The parameters are taken by value because the coroutine lives on after its caller returns. With
// 3 frames `callMe` gets 0, 1 and 2, and with none it isn't called.
Engine::Routine NoiseSet::CountFrames(int frames, CallMe callMe) {
    for (int frame = 0; frame < frames; ++frame) {
        callMe(frame);
        co_await Engine::NextFrame();
    }
}

}  // namespace Brumo
