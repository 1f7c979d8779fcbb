/*
 * Wraps one open vorbisfile handle, from which Read pulls 16-bit samples at the point where the
 * last call stopped. The handle keeps that place, so successive calls walk through the file, and a
 * looping call seeks back to the start when it reaches the end.
 */
#include "engine/audio/SoundReader.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <bit>
#include <stdexcept>

namespace Engine {
namespace {

constexpr int kWholeFile = -1;
// Samples come in the machine's own byte order, so the decoded bytes can be used as int16
// directly.
constexpr int kIsBigEndian = std::endian::native == std::endian::big ? 1 : 0;
constexpr int kIsSigned = 1;

}  // namespace

SoundReader::SoundReader(const std::string& path) : file(std::make_unique<OggVorbis_File>()) {
    if (ov_fopen(path.c_str(), file.get()) != 0) {
        throw std::runtime_error(path + " is missing or damaged");
    }
    if (Channels() > 2) {
        // A constructor that throws gets no destructor call, so the open file is released here.
        ov_clear(file.get());
        throw std::runtime_error(path + " is neither mono nor stereo");
    }
}

SoundReader::~SoundReader() {
    ov_clear(file.get());
}

int SoundReader::Channels() const {
    return ov_info(file.get(), kWholeFile)->channels;
}

int SoundReader::SampleRate() const {
    return static_cast<int>(ov_info(file.get(), kWholeFile)->rate);
}

float SoundReader::Length() const {
    return static_cast<float>(ov_time_total(file.get(), kWholeFile));
}

std::span<std::int16_t> SoundReader::Read(std::span<std::int16_t> samples, bool loop) {
    std::size_t filled = 0;
    bool mayRewind = loop;
    // One ov_read call may deliver far less than was asked for.
    while (filled < samples.size()) {
        const std::span<std::int16_t> rest = samples.subspan(filled);
        const long bytes =
            ov_read(file.get(), reinterpret_cast<char*>(rest.data()), static_cast<int>(rest.size_bytes()), kIsBigEndian,
                    sizeof(std::int16_t), kIsSigned, nullptr);
        if (bytes > 0) {
            filled += static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
            // Samples arrived since the last rewind, so another is allowed.
            mayRewind = loop;
        } else if (bytes == 0 && mayRewind && ov_pcm_seek(file.get(), 0) == 0) {
            mayRewind = false;  // Or a file without samples would go round for ever.
        } else {
            break;
        }
    }
    return samples.first(filled);
}

}  // namespace Engine
