#include "engine/graphics/Atlas.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Engine {
namespace {

constexpr Atlas::Page kSharedPage{4096, 4096};
constexpr int kMargin = Atlas::kCellAlignment / 2;
/// A picture taller or wider than this, such as a backdrop, gets a page to itself.
constexpr int kLargestShared = 640;

int CellSide(int side) {
    return (side + 2 * kMargin + Atlas::kCellAlignment - 1) / Atlas::kCellAlignment * Atlas::kCellAlignment;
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
            premultiplied.width, premultiplied.height};
}

Region Atlas::Add(Cell cell) {
    Upload& upload = uploads.emplace_back(Place(cell.padded.width, cell.padded.height));
    upload.cell = std::move(cell.padded);

    const Page& page = pages[upload.page];
    const auto uvAt = [&](int x, int y) {
        return Vec2{static_cast<float>(upload.x + kMargin + x) / static_cast<float>(page.width),
                    static_cast<float>(upload.y + kMargin + y) / static_cast<float>(page.height)};
    };
    return {upload.page, {uvAt(0, cell.height), uvAt(cell.width, 0)}};
}

Atlas::Upload Atlas::Place(int width, int height) {
    if (std::min(width, height) > kLargestShared / 2 && std::max(width, height) > kLargestShared) {
        pages.push_back({PowerOfTwo(width), PowerOfTwo(height)});
        return {static_cast<int>(pages.size()) - 1, 0, 0, {}};
    }
    auto shelf = std::ranges::find_if(shelves, [&](const Shelf& each) {
        return each.height >= height && each.height <= height * 3 / 2 && each.usedWidth + width <= kSharedPage.width;
    });
    if (shelf == shelves.end()) {
        if (sharedPage < 0 || usedHeight + height > kSharedPage.height) {
            sharedPage = static_cast<int>(pages.size());
            pages.push_back(kSharedPage);
            usedHeight = 0;
        }
        shelf = shelves.insert(shelves.end(), {sharedPage, usedHeight, height, 0});
        usedHeight += height;
    }
    shelf->usedWidth += width;
    return {shelf->page, shelf->usedWidth - width, shelf->y, {}};
}

}  // namespace Engine
