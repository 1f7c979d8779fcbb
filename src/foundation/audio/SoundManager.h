#pragma once

#include <vector>

#include "foundation/audio/Noise.h"
#include "foundation/core/Manager.h"

/// Starts the background music, which is the first of its tracks, looping.
class SoundManager : public Manager<SoundManager> {
public:
    static void Describe(Engine::TypeBuilder<SoundManager>& type);

    std::vector<Brumo::Noise> backgroundMusic;

private:
    void WhenStarted() override;
};
