#pragma once

#include <memory>

namespace Engine {

class Sound;

/// The sound device, which the platform provides. Without one the game runs silently and is otherwise the same.
class AudioOutput {
public:
    struct Settings {
        float pitch = 1;
        float volume = 1;
        bool loop = false;
        bool isPaused = false;
    };

    /// One playing of a sound. It falls silent when it is destroyed.
    class Voice {
    public:
        virtual ~Voice() = default;
        /// Called every frame, and first to start the sound. False once all of it has been heard.
        virtual bool Update(const Settings& settings) = 0;
    };

    virtual ~AudioOutput() = default;
    /// Null when the device has no voice to spare.
    virtual std::unique_ptr<Voice> MakeVoice(const Sound& sound) = 0;
};

}  // namespace Engine
