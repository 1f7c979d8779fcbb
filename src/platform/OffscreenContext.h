#pragma once

#include "platform/PixelSize.h"

namespace Platform {

/// An ES 2 context with a stencil buffer that draws into memory, so it needs no display. It is current from the moment
/// it is made.
class OffscreenContext {
public:
    /// Throws when the machine has no driver for it.
    explicit OffscreenContext(PixelSize size);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    void* display;
};

}  // namespace Platform
