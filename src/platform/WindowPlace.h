#pragma once

#include "platform/PixelSize.h"

namespace Platform {

/// The part of a desktop that windows may take, in its units, from the left.
struct DesktopRoom {
    int x = 0;
    int width = 0;
};

/// Where a game's window opens along the desktop, and how big.
struct WindowPlace {
    bool operator==(const WindowPlace&) const = default;

    int x = 0;
    PixelSize size;
};

/// Between two windows side by side, in the desktop's units.
constexpr int kWindowGap = 16;
/// How far each window that finds no room beside the others lies to the right of the one before it.
constexpr int kWindowCascade = 48;

/// The games' windows stand in a row, numbered by `slot` from 0: the first at the left of a pair centred on the desktop
/// (at its left end where two do not fit), the next to its right while whole windows fit, then to the left of the
/// first. The first that finds no room for a whole window is narrowed to the wider stretch left beside the row,
/// keeping its shape, if `mayShrink` and that is at least `smallest` wide; any other goes over the first, a step
/// further to the right.
WindowPlace PlaceWindow(DesktopRoom desktop, PixelSize size, int slot, bool mayShrink, PixelSize smallest);

}  // namespace Platform
