#pragma once

#include "engine/graphics/Picture.h"
#include "engine/math/Area.h"

namespace Engine {

/// Where a picture lies in the atlas. `uv.min` is its lower left corner.
struct Region {
    int page = 0;
    Area uv;
};

/// Packs pictures and glyphs into a few large pages as they are first drawn, so that most of a screen is one batch.
/// It only plans: the renderer takes the pages and the pixels from here.
class Atlas {
public:
    /// Cells are aligned to this, so that down to 1/16 of their size no two pictures share a pixel.
    static constexpr int kCellAlignment = 16;

    struct Page {
        int width;
        int height;
        bool operator==(const Page&) const = default;
    };
    /// The size of a page that many cells share.
    static constexpr Page kSharedPage{4096, 2048};

    /// A padded, premultiplied cell that has not reached its page yet.
    struct Upload {
        int page = 0;
        int x = 0;
        int y = 0;
        Picture cell;
        /// New pixels where a picture that may show already lies, rather than a picture's first.
        bool replaces = false;
    };

    /// A premultiplied picture padded to the size of its cell. Being the slow part of adding, it may be made on any
    /// thread.
    struct Cell {
        Picture padded;
        int width = 0;
        int height = 0;
        /// Whether every pixel of it covers what lies beneath.
        bool isOpaque = false;
    };
    static Cell Pad(const Picture& premultiplied);

    Region Add(const Picture& premultiplied) { return Add(Pad(premultiplied)); }
    Region Add(Cell cell);
    /// Puts new pixels in the place of a region that `Add` gave, for a picture of the same size. False, and nothing
    /// changed, when the sizes differ; on success it takes the cell's pixels.
    bool Replace(const Region& region, Cell& cell);
    /// A spot of plain white.
    const Region& White() const { return white; }
    /// Whether a picture drawn from this part of a page, in the page's coordinates, hides what lies beneath it.
    bool IsOpaque(int page, Area uv) const;

    Atlas();

    std::vector<Page> pages;
    std::vector<Upload> uploads;
    /// Whether a picture that gets a page to itself must round the page up to powers of two, as drivers that cannot
    /// mipmap other sizes need. Otherwise its page is as small as its cell.
    bool powerOfTwoPages = true;

private:
    /// A stretch of the top edge of what a shared page holds.
    struct Step {
        int x;
        int y;
        int width;
    };
    /// A page that many cells share, and its skyline: the steps from left to right, across the whole width.
    struct SharedPage {
        int page;
        std::vector<Step> skyline;
    };

    Upload Place(int width, int height);

    std::vector<SharedPage> shared;
    /// The cells, padding and all, whose every pixel is opaque.
    std::vector<Region> opaqueCells;
    Region white;
};

}  // namespace Engine
