#pragma once

#include <random>

#include "foundation/audio/SetRunner.h"
#include "foundation/core/MultiDictionary.h"

namespace Brumo {

/// Plays effects, which may overlap. A clip gets extra sources as it needs them, and past the limit a sound is dropped.
class MultipleInstance : public SetRunner {
public:
    using SetRunner::Play;
    using SetRunner::SetRunner;

    void Play(const Noise& noise) override;
    /// Switching off stops every sound for good.
    void SetActive(bool active) override;

private:
    static constexpr std::size_t kInstanceLimit = 6;

    Source IdleInstanceOf(const Source& own);

    Core::MultiDictionary<Source, Source> instances;
    /// Not the game's random source, or switching the sound off would change a seeded run.
    std::minstd_rand pitchDice;
};

}  // namespace Brumo
