/*
 * Decodes images into four-channel pixels and makes halved, padded or PNG-encoded results from
 * them. Both readers have stb_image expand whatever the source holds to four channels, then copy
 * its buffer into a Picture, so the pixels outlive stb's allocation. Premultiply changes a picture
 * in place, while Halved and Extruded leave theirs alone and return another. Nothing records that
 * a picture is premultiplied, and a second call would darken it again.
 */
#include "engine/graphics/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace Engine {

Picture Picture::ReadPng(const std::string& file) {
    int width = 0;
    int height = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &width, &height, nullptr, kChannels),
                                                           stbi_image_free);
    if (!pixels) {
        throw std::runtime_error(file + " is missing or damaged");
    }
    Picture picture(width, height);
    std::copy_n(pixels.get(), picture.bytes.size(), picture.bytes.begin());
    return picture;
}

Picture Picture::ReadPngBytes(std::string_view bytes, int maxSide, std::size_t maxBytes) {
    // stb_image takes the length as an int, so the last test keeps the cast below in range even
    // when a caller raises `maxBytes`.
    if (bytes.empty() || bytes.size() > maxBytes || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::runtime_error("The picture is empty or too large");
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size is checked before any pixel is decoded.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0 || width <= 0 || height <= 0) {
        throw std::runtime_error("The picture is damaged");
    }
    if (width > maxSide || height > maxSide) {
        throw std::runtime_error("The picture is too large");
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &width, &height, nullptr, kChannels), stbi_image_free);
    // Decoding writes both sides anew, so they are checked again before they size the copy.
    if (!pixels || width > maxSide || height > maxSide) {
        throw std::runtime_error("The picture is damaged");
    }
    Picture picture(width, height);
    std::copy_n(pixels.get(), picture.bytes.size(), picture.bytes.begin());
    return picture;
}

void Picture::Premultiply() {
    for (std::size_t i = 0; i < bytes.size(); i += kChannels) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Adding 127 rounds to the nearest: 100 at alpha 129 gives 13027 / 255 = 51, where
            // plain division gives 50.
            bytes[i + channel] = static_cast<std::uint8_t>((bytes[i + channel] * bytes[i + 3] + 127) / 255);
        }
    }
}

Picture Picture::Halved() const {
    // Two pixels of a row become one.
    constexpr std::ptrdiff_t kPixelPair = std::ptrdiff_t{2} * kChannels;
    Picture half(width / 2, height / 2);
    for (int y = 0; y < half.height; ++y) {
        const std::uint8_t* upper = At(0, 2 * y);
        const std::uint8_t* lower = At(0, 2 * y + 1);
        std::uint8_t* out = half.At(0, y);
        for (int x = 0; x < half.width; ++x, upper += kPixelPair, lower += kPixelPair) {
            // The added 2 rounds the mean: 1, 2, 2 and 2 give 9 / 4 = 2, not 1.
            for (int c = 0; c < kChannels; ++c) {
                *out++ = static_cast<std::uint8_t>(
                    (upper[c] + upper[c + kChannels] + lower[c] + lower[c + kChannels] + 2) / 4);
            }
        }
    }
    return half;
}

Picture Picture::Extruded(int margin, int newWidth, int newHeight) const {
    Picture larger(newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            // Clamping picks the nearest source pixel: with a width of 4 and a margin of 2,
            // columns 0 to 7 read 0, 0, 0, 1, 2, 3, 3, 3. The source needs at least one pixel, or
            // the clamp's bounds cross.
            std::copy_n(At(std::clamp(x - margin, 0, width - 1), std::clamp(y - margin, 0, height - 1)), kChannels,
                        larger.At(x, y));
        }
    }
    return larger;
}

std::string Picture::EncodePng() const {
    std::string png;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the string
    // through `target`.
    const auto append = [](void* target, void* data, int size) {
        static_cast<std::string*>(target)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_png_to_func(append, &png, width, height, kChannels, bytes.data(), width * kChannels);
    return png;
}

}  // namespace Engine
