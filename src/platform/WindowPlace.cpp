/*
 * Works out one window's left edge and size from its slot number alone, keeping no state. The
 * cases run in order (right, left, narrowed, cascaded), and each relies on the earlier ones having
 * returned.
 */
#include "platform/WindowPlace.h"

#include <algorithm>

namespace Platform {

WindowPlace PlaceWindow(DesktopRoom desktop, PixelSize size, int slot, bool mayShrink, PixelSize smallest) {
    const int end = desktop.x + desktop.width;
    const int first = desktop.x + std::max(0, (desktop.width - (2 * size.width + kWindowGap)) / 2);
    if (slot <= 0) {
        return {first, size};
    }
    const int step = size.width + kWindowGap;
    const int right = std::max(0, (end - first - size.width) / step);
    if (slot <= right) {
        return {first + slot * step, size};
    }
    const int left = std::max(0, (first - desktop.x) / step);
    if (slot <= right + left) {
        return {first - (slot - right) * step, size};
    }
    // On a desktop from 0 to 1920 with size 500 by 1000, first is 452, right is 1 and left is 0,
    // so slot 2 comes here. Both sides have 436 free, and it opens at 1484, 436 by 872.
    if (slot == right + left + 1 && mayShrink) {
        const int rowStart = first - left * step;
        const int rowEnd = first + right * step + size.width;
        const int rightRoom = end - rowEnd - kWindowGap;
        const int leftRoom = rowStart - desktop.x - kWindowGap;
        const int width = std::min(std::max(rightRoom, leftRoom), size.width);
        const int height = size.height * width / size.width;
        if (width >= smallest.width && height >= smallest.height) {
            return {rightRoom >= leftRoom ? rowEnd + kWindowGap : rowStart - kWindowGap - width, {width, height}};
        }
    }
    // The inner max keeps the bounds in order, as std::clamp requires, when the window is wider
    // than the desktop.
    return {std::clamp(first + slot * kWindowCascade, desktop.x, std::max(desktop.x, end - size.width)), size};
}

}  // namespace Platform
