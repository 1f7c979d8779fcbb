#pragma once

#include <optional>
#include <string_view>

namespace Platform {

/// The size of a window or a picture.
struct PixelSize {
    /// Reads "540x960". Empty for anything else, and for a size that no window could have.
    static std::optional<PixelSize> Parse(std::string_view text);

    bool operator==(const PixelSize&) const = default;

    int width = 540;
    int height = 960;
};

}  // namespace Platform
