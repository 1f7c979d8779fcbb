#pragma once

#include "engine/scene/Component.h"
#include "foundation/audio/Noise.h"

namespace Brumo {

/// Makes its track the music, looping, whenever its node becomes active: on a page, the page's music starts as the
/// page is shown.
class MusicTrack : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MusicTrack>& type);

    Noise track;

private:
    void WhenEnabled() override;
};

}  // namespace Brumo
