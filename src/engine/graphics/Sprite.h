#pragma once

#include <future>
#include <memory>
#include <optional>

#include "engine/content/Asset.h"
#include "engine/graphics/Atlas.h"

namespace Engine {

/// A picture. Its measures come from the root of its SVG source; its pixels, baked by the build, are read only when it
/// is first drawn.
class Sprite : public Asset {
public:
    static void Describe(TypeBuilder<Sprite>& type);
    /// `name` is such as "art/icons/coin". Throws when the source is missing or has no size.
    static std::unique_ptr<Sprite> Import(const std::string& assetFolder, const std::string& name);
    /// A sprite made at run time from pixels with straight alpha, of the given size in UI units. Its cell stays in the
    /// atlas for the rest of the run.
    static std::unique_ptr<Sprite> FromPicture(Picture picture, Vec2 size);
    /// The same from a cell made with `Atlas::Pad`, perhaps on another thread.
    static std::unique_ptr<Sprite> FromCell(Atlas::Cell cell, Vec2 size);
    /// Shows other pixels, in the same place of the atlas when they are of the same size as before: a sprite made at
    /// run time that changes often does not fill the atlas.
    void ReplaceCell(Atlas::Cell cell, Vec2 newSize);

    /// In UI units.
    Vec2 Size() const { return size; }
    /// The rectangle that the sprite covers when its pivot is at the origin.
    Area NativeArea() const { return {-size * pivot, size - size * pivot}; }
    bool HasBorder() const { return borderMin != Vec2{} || borderMax != Vec2{}; }

    /// With straight alpha. Throws when the baked file is missing or damaged.
    Picture ReadPixels() const;
    /// The baked file that `ReadPixels` reads, for a reader on another thread.
    std::string PixelFile() const;
    /// A picture that cannot be read is reported once and drawn white.
    const Region& GetRegion() const;
    /// Starts reading the pixels on another thread, for a sprite that may soon be drawn, so that `GetRegion` finds
    /// them ready. Does nothing once they are read or being read.
    void ReadAhead() const;
    /// Puts the pixels of sprites read ahead that are ready into the atlas, one sprite after another until about
    /// `pixels` have gone in, so that the frame that first draws them neither waits for them nor builds their cells.
    /// True when some went in.
    static bool SettleReadAhead(int pixels);
    /// While on, a sprite whose pixels are not in the atlas yet is read ahead instead of waited for, and drawn white,
    /// until `SettleReadAhead` has put it there; so the renderer can keep showing its last frame until the pictures of
    /// a new screen are there, rather than stall a frame to read them. Turning it off tells how many were missing since
    /// it was on.
    static void DeferReading();
    static int StopDeferring();

    /// The nine-slice border: left and bottom, then right and top.
    Vec2 borderMin;
    Vec2 borderMax;

private:
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    mutable std::optional<Region> region;
    /// Read ahead, and not yet in the atlas.
    mutable std::future<Atlas::Cell> reading;
};

}  // namespace Engine
