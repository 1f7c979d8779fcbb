#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct OggVorbis_File;

namespace Engine {

/// Decodes a sound file a piece at a time, so that music is never held whole.
class SoundReader {
public:
    /// Throws, naming the file, unless it is mono or stereo Ogg Vorbis.
    explicit SoundReader(const std::string& path);
    ~SoundReader();

    int Channels() const;
    int SampleRate() const;
    float Length() const;

    /// Fills `samples`, channels interleaved, and gives the part that was filled: all of it until the file ends. With
    /// `loop` it goes on from the beginning without a gap.
    std::span<std::int16_t> Read(std::span<std::int16_t> samples, bool loop);

private:
    std::unique_ptr<OggVorbis_File> file;
};

}  // namespace Engine
