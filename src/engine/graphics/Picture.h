#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Pixels in memory: rows from the top, four bytes each in the order red, green, blue, alpha.
struct Picture {
    static constexpr int kChannels = 4;

    /// Throws, naming the file, when it is missing or damaged.
    static Picture ReadPng(const std::string& file);
    /// A PNG from memory, such as one from the network. Throws for damaged bytes, more than `maxBytes` of them, or a
    /// side longer than `maxSide`.
    static Picture ReadPngBytes(std::string_view bytes, int maxSide = 2048,
                                std::size_t maxBytes = std::size_t{4} << 20);

    Picture() = default;
    Picture(int width, int height)
        : width(width),
          height(height),
          bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels) {}

    std::uint8_t* At(int x, int y) { return &bytes[Offset(x, y)]; }
    const std::uint8_t* At(int x, int y) const { return &bytes[Offset(x, y)]; }

    void Premultiply();
    /// Half as wide and high, each pixel the mean of four. The sides must be even.
    Picture Halved() const;
    /// This picture at (`margin`, `margin`) of a larger one, whose other pixels repeat the nearest edge.
    Picture Extruded(int margin, int newWidth, int newHeight) const;
    std::string EncodePng() const;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

private:
    /// Counted in std::size_t, so that a large picture cannot overflow an int.
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               kChannels;
    }
};

}  // namespace Engine
