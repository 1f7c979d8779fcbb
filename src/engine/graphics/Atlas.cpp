#include "engine/graphics/Atlas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

namespace Engine {
namespace {

/// Wide, so that most cells of a screen share one page, and not taller than a session usually fills, since a page takes
/// its whole memory as soon as it is made.
constexpr Atlas::Page kSharedPage = Atlas::kSharedPage;
constexpr int kMargin = Atlas::kCellAlignment / 2;
/// A picture taller or wider than this, such as a backdrop, gets a page to itself.
constexpr int kLargestShared = 640;

int CellSide(int side) {
    return (side + 2 * kMargin + Atlas::kCellAlignment - 1) / Atlas::kCellAlignment * Atlas::kCellAlignment;
}

/// With its corners in either order.
Area UprightUv(Area area) {
    return {{std::min(area.min.x, area.max.x), std::min(area.min.y, area.max.y)},
            {std::max(area.min.x, area.max.x), std::max(area.min.y, area.max.y)}};
}

bool IsEveryPixelOpaque(const Picture& picture) {
    for (std::size_t alpha = Picture::kChannels - 1; alpha < picture.bytes.size(); alpha += Picture::kChannels) {
        if (picture.bytes[alpha] != 255) {
            return false;
        }
    }
    return !picture.bytes.empty();
}

int PowerOfTwo(int side) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(side)));
}

}  // namespace

Atlas::Atlas() {
    Picture pixel(1, 1);
    std::ranges::fill(pixel.bytes, 255);
    white = Add(pixel);
    white.uv = {white.uv.Center(), white.uv.Center()};
}

Atlas::Cell Atlas::Pad(const Picture& premultiplied) {
    return {premultiplied.Extruded(kMargin, CellSide(premultiplied.width), CellSide(premultiplied.height)),
            premultiplied.width, premultiplied.height, IsEveryPixelOpaque(premultiplied)};
}

bool Atlas::IsOpaque(int page, Area uv) const {
    const Area wanted = UprightUv(uv);
    return std::ranges::any_of(opaqueCells, [&](const Region& cell) {
        return cell.page == page && wanted.min.x >= cell.uv.min.x && wanted.min.y >= cell.uv.min.y &&
               wanted.max.x <= cell.uv.max.x && wanted.max.y <= cell.uv.max.y;
    });
}

Region Atlas::Add(Cell cell) {
    Upload& upload = uploads.emplace_back(Place(cell.padded.width, cell.padded.height));
    upload.cell = std::move(cell.padded);

    const Page& page = pages[upload.page];
    const auto uvAt = [&](int x, int y) {
        return Vec2{static_cast<float>(upload.x + kMargin + x) / static_cast<float>(page.width),
                    static_cast<float>(upload.y + kMargin + y) / static_cast<float>(page.height)};
    };
    if (cell.isOpaque) {
        // The padding repeats the picture's edges, so the whole cell is opaque, and a quad that filters across the
        // picture's edge still finds opaque pixels there.
        opaqueCells.push_back(
            {upload.page, {uvAt(-kMargin, -kMargin), uvAt(upload.cell.width - kMargin, upload.cell.height - kMargin)}});
    }
    return {upload.page, {uvAt(0, cell.height), uvAt(cell.width, 0)}};
}

bool Atlas::Replace(const Region& region, Cell& cell) {
    if (region.page < 0 || static_cast<std::size_t>(region.page) >= pages.size()) {
        return false;
    }
    const Page& page = pages[static_cast<std::size_t>(region.page)];
    const int x = static_cast<int>(std::lround(region.uv.min.x * static_cast<float>(page.width))) - kMargin;
    const int y = static_cast<int>(std::lround(region.uv.max.y * static_cast<float>(page.height))) - kMargin;
    const int width =
        static_cast<int>(std::lround((region.uv.max.x - region.uv.min.x) * static_cast<float>(page.width)));
    const int height =
        static_cast<int>(std::lround((region.uv.min.y - region.uv.max.y) * static_cast<float>(page.height)));
    if (width != cell.width || height != cell.height) {
        return false;
    }
    const auto covers = [&](const Region& opaque) {
        return opaque.page == region.page && opaque.uv.Contains(UprightUv(region.uv).Center());
    };
    std::erase_if(opaqueCells, covers);
    if (cell.isOpaque) {
        const auto uvAt = [&](int atX, int atY) {
            return Vec2{static_cast<float>(atX) / static_cast<float>(page.width),
                        static_cast<float>(atY) / static_cast<float>(page.height)};
        };
        opaqueCells.push_back({region.page, {uvAt(x, y), uvAt(x + cell.padded.width, y + cell.padded.height)}});
    }
    uploads.push_back({region.page, x, y, std::move(cell.padded), true});
    return true;
}

namespace {

/// Where a cell rests lowest on a skyline, and leftmost of equals: the step under its left edge, and its height.
struct Fit {
    std::size_t step;
    int y;
};

template <class Step>
std::optional<Fit> LowestFit(const std::vector<Step>& skyline, int width, int height) {
    std::optional<Fit> best;
    for (std::size_t first = 0; first < skyline.size() && skyline[first].x + width <= kSharedPage.width; ++first) {
        int y = 0;
        for (std::size_t i = first; i < skyline.size() && skyline[i].x < skyline[first].x + width; ++i) {
            y = std::max(y, skyline[i].y);
        }
        if (y + height <= kSharedPage.height && (!best || y < best->y)) {
            best = Fit{first, y};
        }
    }
    return best;
}

/// Puts a cell on the skyline at `fit`, and joins the steps that end up level.
template <class Step>
void Raise(std::vector<Step>& skyline, Fit fit, int width, int height) {
    const int left = skyline[fit.step].x;
    const int right = left + width;
    auto next = skyline.begin() + static_cast<std::ptrdiff_t>(fit.step);
    while (next != skyline.end() && next->x + next->width <= right) {
        next = skyline.erase(next);
    }
    if (next != skyline.end() && next->x < right) {
        next->width -= right - next->x;
        next->x = right;
    }
    skyline.insert(next, {left, fit.y + height, width});
    std::vector<Step> joined;
    for (const Step& step : skyline) {
        if (!joined.empty() && joined.back().y == step.y) {
            joined.back().width += step.width;
        } else {
            joined.push_back(step);
        }
    }
    skyline = std::move(joined);
}

}  // namespace

Atlas::Upload Atlas::Place(int width, int height) {
    if ((std::min(width, height) > kLargestShared / 2 && std::max(width, height) > kLargestShared) ||
        width > kSharedPage.width || height > kSharedPage.height) {
        pages.push_back(powerOfTwoPages ? Page{PowerOfTwo(width), PowerOfTwo(height)} : Page{width, height});
        return {static_cast<int>(pages.size()) - 1, 0, 0, {}};
    }
    // The earlier pages first, so that the cells of a screen tend to share one.
    for (SharedPage& page : shared) {
        if (const std::optional<Fit> fit = LowestFit(page.skyline, width, height)) {
            const int x = page.skyline[fit->step].x;
            Raise(page.skyline, *fit, width, height);
            return {page.page, x, fit->y, {}};
        }
    }
    shared.push_back({static_cast<int>(pages.size()), {{0, 0, kSharedPage.width}}});
    pages.push_back(kSharedPage);
    return Place(width, height);
}

}  // namespace Engine
