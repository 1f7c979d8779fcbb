#pragma once

#include "foundation/audio/SetRunner.h"

namespace Brumo {

/// Plays music. What is asked for while the set is off is held at its start, and sounds once the set is switched on.
class SingularStream : public SetRunner {
public:
    using SetRunner::SetRunner;

    /// From the beginning. Another track that is playing goes on, so `Pause` first to change tracks.
    void Play(const Noise& noise) override;
    void Play(const Noise& noise, bool active) override;
    /// Stops the last track and starts this one from its beginning. A track that `Pause` holds is replaced, and the new
    /// one waits for `Resume`. Asking for the track that is playing changes nothing.
    void ChangeTrack(const Noise& noise, bool active) override;
    /// Stops the last track. Does nothing while the set is off.
    void Pause() override;
    /// Starts the track that `Pause` stopped, from its beginning.
    void Resume() override;
    void SetActive(bool active) override;

private:
    std::vector<Source> suspendedAudioSources;
    Source playingAudioSource;
    Source awaitingAudioSource;
};

}  // namespace Brumo
