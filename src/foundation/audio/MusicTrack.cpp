/*
 * Hands a looping copy of its track to the current music set when enabled, and does nothing while
 * there is no such set.
 */
#include "foundation/audio/MusicTrack.h"

#include "engine/reflection/Reflect.h"
#include "foundation/audio/NoiseSet.h"

namespace Brumo {

ULVARO_REGISTER(MusicTrack);

void MusicTrack::Describe(Engine::TypeBuilder<MusicTrack>& type) {
    type.Field("track", &MusicTrack::track);
}

void MusicTrack::WhenEnabled() {
    if (NoiseSet::Stream) {
        Noise looped = track;
        looped.loop = true;
        NoiseSet::Stream->ChangeTrack(looped);
    }
}

}  // namespace Brumo
