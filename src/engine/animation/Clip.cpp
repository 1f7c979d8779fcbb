/*
 * Describes clips to the reflection system and, after loading, turns their key tables into tracks
 * and settles the length.
 */
#include "engine/animation/Clip.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"

namespace Engine {

ULVARO_REGISTER(Clip);

void Describe(EnumBuilder<WrapMode>& type) {
    // The listed names take 0, 1 and 2; the others have values with gaps, so they are given
    // explicitly.
    type.Names({"Default", "Once", "Loop"})
        .Value("PingPong", WrapMode::PingPong)
        .Value("ClampForever", WrapMode::ClampForever);
}

void Clip::Event::Describe(TypeBuilder<Event>& type) {
    type.Field("time", &Event::time).FromText([](std::string_view text) { return Event{Parse<float>(text)}; });
}

void Clip::Describe(TypeBuilder<Clip>& type) {
    type.Field("length", &Clip::length)
        .Field("wrap", &Clip::wrap)
        .Field("ease", &Clip::ease)
        .Field("events", &Clip::events)
        .Field("tracks", &Clip::keyTables);
}

void Clip::WhenLoaded() {
    // Sorted first, because the last event is taken as the latest.
    std::ranges::sort(events, {}, &Event::time);
    float end = events.empty() ? 0 : events.back().time;
    for (const auto& [address, table] : keyTables) {
        for (Track& track : Track::Parse(address, table, ease)) {
            end = std::max(end, track.EndTime());
            tracks.push_back(std::move(track));
        }
    }
    // A length from content wins, even if it is shorter than the last key.
    length = length > 0 ? length : end;
}

}  // namespace Engine
