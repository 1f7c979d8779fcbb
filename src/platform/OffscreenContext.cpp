/*
 * Makes an OpenGL ES 2 context on an EGL display that needs no window system, with a pixel buffer
 * as its drawing surface. The context and surface are not stored: the destructor asks EGL for the
 * current ones, so the object must be destroyed on its own thread with its context still current.
 */
#include "platform/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stdexcept>

#include "engine/base/Format.h"

namespace Platform {
namespace {

// clang-format off
constexpr EGLint kFormat[] = {
    EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
    EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_STENCIL_SIZE, 8,
    EGL_NONE};
// clang-format on
constexpr EGLint kVersion[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

bool MakeCurrentContext(EGLDisplay display, PixelSize size) {
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed and yet match nothing, so the count is checked as well.
    if (!eglInitialize(display, nullptr, nullptr) || !eglChooseConfig(display, kFormat, &config, 1, &configCount) ||
        configCount == 0) {
        return false;
    }
    const EGLint extent[] = {EGL_WIDTH, size.width, EGL_HEIGHT, size.height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, extent);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, kVersion);
    return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context);
}

}  // namespace

OffscreenContext::OffscreenContext(PixelSize size)
    : display(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)) {
    if (!MakeCurrentContext(display, size)) {
        // Read before eglTerminate, since each EGL call replaces the last error. Terminating also
        // releases a surface or context left from a half-finished attempt.
        const EGLint error = eglGetError();
        eglTerminate(display);
        throw std::runtime_error(Engine::Format("cannot draw off screen with OpenGL ES 2 (EGL error {:#x})", error));
    }
}

OffscreenContext::~OffscreenContext() {
    // The display stays open: closing it unloads the driver, which is slow to load again and strands its memory.
    EGLContext context = eglGetCurrentContext();
    // Both handles must be fetched before the context is released, after which EGL would report
    // none.
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
}

}  // namespace Platform
