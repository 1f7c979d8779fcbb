/*
 * Streams sounds to the speakers through OpenAL, with one source and one ring of buffers for each
 * voice. OpenAudioDevice opens the device and makes its context current, which the voices from
 * MakeVoice depend on. A voice moves forward only when Update is called: buffers that have been
 * played return to the idle list, are filled from the reader and are queued again. Update
 * therefore has to be called before the queue runs dry, and it returns false once nothing is
 * queued.
 */
#include "platform/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundReader.h"
#include "engine/base/Log.h"

namespace Platform {
namespace {

// Together about a second and a half of stereo, which outlasts a scene load.
constexpr std::size_t kBufferCount = 4;
// Counted in single samples, not frames: 32768 of them are 16384 stereo frames, about 0.37 seconds
// at 44100 frames a second.
constexpr std::size_t kSamplesPerBuffer = 32768;

/// Streams one sound through a ring of buffers. An effect usually fits in the first few.
class StreamedVoice : public Engine::AudioOutput::Voice {
public:
    explicit StreamedVoice(const Engine::Sound& sound) : reader(sound.Path()) {
        // Clears an error left by an earlier call, so that the check below speaks for this source
        // and these buffers alone.
        alGetError();
        alGenSources(1, &source);
        alGenBuffers(kBufferCount, buffers.data());
        isUsable = alGetError() == AL_NO_ERROR;
        idle.assign(buffers.begin(), buffers.end());
    }

    ~StreamedVoice() override {
        // The source goes first, since OpenAL refuses to delete a buffer that is still queued on
        // one.
        alDeleteSources(1, &source);
        alDeleteBuffers(kBufferCount, buffers.data());
    }

    bool IsUsable() const { return isUsable; }

    bool Update(const Engine::AudioOutput::Settings& settings) override {
        alSourcef(source, AL_PITCH, settings.pitch);
        alSourcef(source, AL_GAIN, settings.volume);
        // Read first: a source that ends during the refill must not be started again on buffers it has played.
        const bool isSounding = Get(AL_SOURCE_STATE) == AL_PLAYING;
        Refill(settings.loop);
        // Buffers that are not idle are queued. A source that ran dry between two updates has
        // fresh buffers by now and is started again below; with all four idle there is nothing
        // left to play.
        const bool hasMore = idle.size() < kBufferCount;
        if (settings.isPaused && isSounding) {
            alSourcePause(source);
        } else if (!settings.isPaused && !isSounding && hasMore) {
            alSourcePlay(source);
        }
        return hasMore;
    }

private:
    ALint Get(ALenum property) const {
        ALint value = 0;
        alGetSourcei(source, property, &value);
        return value;
    }

    void Refill(bool loop) {
        for (ALint played = Get(AL_BUFFERS_PROCESSED); played > 0; --played) {
            alSourceUnqueueBuffers(source, 1, &idle.emplace_back());
        }
        std::array<std::int16_t, kSamplesPerBuffer> space{};
        while (!idle.empty()) {
            const std::span<std::int16_t> samples = reader.Read(space, loop);
            if (samples.empty()) {
                return;
            }
            // OpenAL copies the samples, so the one array can serve each buffer in turn.
            alBufferData(idle.back(), reader.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                         static_cast<ALsizei>(samples.size_bytes()), reader.SampleRate());
            alSourceQueueBuffers(source, 1, &idle.back());
            idle.pop_back();
        }
    }

    Engine::SoundReader reader;
    ALuint source = 0;
    std::array<ALuint, kBufferCount> buffers{};
    std::vector<ALuint> idle;
    bool isUsable = false;
};

class AudioDevice : public Engine::AudioOutput {
public:
    AudioDevice() { alcMakeContextCurrent(context); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    ~AudioDevice() override {
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }

    bool IsOpen() const { return context != nullptr; }

    std::unique_ptr<Voice> MakeVoice(const Engine::Sound& sound) override {
        auto voice = std::make_unique<StreamedVoice>(sound);
        return voice->IsUsable() ? std::move(voice) : nullptr;
    }

private:
    // Declared before the context, whose initializer uses it. Both are set before the
    // constructor's body runs.
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
};

}  // namespace

std::shared_ptr<Engine::AudioOutput> OpenAudioDevice() {
    auto device = std::make_shared<AudioDevice>();
    if (!device->IsOpen()) {
        Engine::Log::Warning("There is no sound device; the game runs silently");
        return nullptr;
    }
    return device;
}

}  // namespace Platform
