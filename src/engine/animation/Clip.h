#pragma once

#include <vector>

#include "engine/animation/Track.h"
#include "engine/content/Asset.h"

namespace Engine {

/// What happens at the end of a clip. `Default` leaves it to the clip, and means `Once` there.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

void Describe(EnumBuilder<WrapMode>& type);

/// An animation: keyed values for fields at and below the node that plays it. docs/motion.md describes the file.
class Clip : public Asset {
public:
    /// A moment that whoever plays the clip may act on. Content gives its time.
    struct Event {
        static void Describe(TypeBuilder<Event>& type);

        float time = 0;
    };

    static void Describe(TypeBuilder<Clip>& type);

    /// Unless content gives one, the time of the last key or event.
    float Length() const { return length; }
    WrapMode Wrap() const { return wrap; }
    /// In order of time.
    const std::vector<Event>& Events() const { return events; }
    const std::vector<Track>& Tracks() const { return tracks; }

private:
    void WhenLoaded() override;

    float length = 0;
    WrapMode wrap = WrapMode::Once;
    Ease ease = Ease::Smooth;
    std::vector<Event> events;
    std::map<std::string, Track::KeyTable> keyTables;
    std::vector<Track> tracks;
};

}  // namespace Engine
