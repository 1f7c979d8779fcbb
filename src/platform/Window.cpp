/*
 * Opens the game's SDL window with its OpenGL ES context and links the desktop to the engine. The
 * constructor takes a free place on the desktop, opens the window there and finds out whether
 * swaps preserve the picture. In the loop, AwaitEvent only waits and leaves events queued;
 * FeedEvents then empties the queue into the input and the runtime and updates the camera's size.
 * Events that spoil the picture set a flag, which stays set until TakeLostPicture clears it.
 */
#include "platform/Window.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Cursor.h"
#include "engine/graphics/Sprite.h"
#include "engine/widgets/Input.h"
#include "platform/WindowPlace.h"

namespace Platform {

using namespace Engine;

namespace {

/// Leaves room for the title bar.
constexpr float kShareOfDesktop = 0.92f;
constexpr PixelSize kSmallest{180, 320};
constexpr int kStencilBits = 8;
constexpr const char* kIcon = "/baked/art/ui/app_icon.png";
/// So many games' windows are placed in a row; any more go where the first would.
constexpr int kPlaces = 8;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// A view of the picture's pixels.
Surface SurfaceOf(Picture& picture) {
    // The surface borrows the picture's bytes, so the picture must outlive it.
    return {SDL_CreateRGBSurfaceWithFormatFrom(picture.bytes.data(), picture.width, picture.height, 0,
                                               picture.width * Picture::kChannels, SDL_PIXELFORMAT_RGBA32),
            SDL_FreeSurface};
}

PixelSize SizeThatFitsDesktop() {
    const PixelSize usual;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        return usual;
    }
    // With 800 usable units of height, 0.92 of them is 736, and the width becomes 540 * 736 / 960
    // = 414. A tall desktop leaves the usual 540 by 960.
    const int height = std::min(usual.height, RoundToInt(kShareOfDesktop * static_cast<float>(desktop.h)));
    return {usual.width * height / usual.height, height};
}

SDL_Window* OpenWindow(PixelSize size, int slot, bool mayShrink) {
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
    SDL_Rect desktop;
    WindowPlace place{SDL_WINDOWPOS_CENTERED, size};
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0) {
        // Narrowed no further than to half its size, at which its text can still be read.
        place = PlaceWindow({desktop.x, desktop.w}, size, slot, mayShrink, {size.width / 2, size.height / 2});
    }
    return SDL_CreateWindow("Ulvaro", place.x, SDL_WINDOWPOS_CENTERED, place.size.width, place.size.height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

/// Asks the driver to keep the window's pixels across a swap, and says whether it does.
bool KeepPictureAcrossSwaps() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE ||
        eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) != EGL_TRUE) {
        return false;
    }
    // The value is read back, so that the answer rests on what the surface reports and not just on
    // the request being accepted.
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
           behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace

// The hints come before SDL_Init because the video driver is chosen there.
Window::Library::Library() {
    // Left to itself, the library would fall back on a driver that shows nothing. SDL_VIDEODRIVER still overrides this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") != nullptr ? "wayland,x11" : "x11");
    // The other way to a context ends the program when there is no driver, instead of failing.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // The click that brings the window to the front also counts as a press in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Asks the window manager not to switch off the desktop's compositor for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(Format("there is no display to open a window on ({})", SDL_GetError()));
    }
}

Window::Library::~Library() {
    SDL_Quit();
}

// Each place is a lock file. With one game open, a second fails to lock number 0 and takes 1. The
// system drops the lock when its process ends, even in a crash, so a leftover file blocks nobody.
Window::Place::Place() {
    const char* const folder = SDL_getenv("XDG_RUNTIME_DIR");
    const std::string prefix = Format("{}/ulvaro-window-", folder != nullptr ? folder : "/tmp");
    for (; slot < kPlaces; ++slot) {
        lock = open(Format("{}{}.lock", prefix, slot).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Without a usable lock file the window still opens, in place 0 and with no lock held.
        if (lock < 0) {
            break;
        }
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        // Resetting the number keeps the destructor from closing the descriptor again when all
        // places are taken.
        close(std::exchange(lock, -1));
    }
    slot = 0;
}

Window::Place::~Place() {
    if (lock >= 0) {
        close(lock);
    }
}

// The members' order matters: the library starts before the place and the window, and the context
// needs the window. Destruction runs backwards, so cursor, context and window go before SDL quits.
Window::Window(std::optional<PixelSize> size)
    : window(OpenWindow(size ? *size : SizeThatFitsDesktop(), place.slot, !size), SDL_DestroyWindow),
      context(window ? SDL_GL_CreateContext(window.get()) : nullptr, SDL_GL_DeleteContext),
      cursor(nullptr, SDL_FreeCursor) {
    if (!context) {
        throw std::runtime_error(Format("cannot open a window with OpenGL ES 2 ({})", SDL_GetError()));
    }
    SDL_SetWindowMinimumSize(window.get(), kSmallest.width, kSmallest.height);
    SDL_GL_SetSwapInterval(1);
    // Needs a current context, which SDL_GL_CreateContext has just provided.
    keepsPicture = KeepPictureAcrossSwaps();
    Guarded([&] { SetIcon(); });
}

void Window::SetIcon() {
    // The picture is a named variable because the surface reads its bytes during the next call.
    Picture icon = Picture::ReadPng(InstalledFolder() + kIcon).Halved();
    SDL_SetWindowIcon(window.get(), SurfaceOf(icon).get());
}

PixelSize Window::Size() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window.get(), &size.width, &size.height);
    return size;
}

bool Window::IsShowing() const {
    return (SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// In a window 540 by 960 units and 1080 pixels wide, the density is 2, and the point (100, 60)
// becomes (200, 1800): y is flipped in units first, then both are scaled. The lower bound of 1
// avoids division by zero.
Vec2 Window::ToScreen(int x, int y) const {
    PixelSize units;
    SDL_GetWindowSize(window.get(), &units.width, &units.height);
    const float density = static_cast<float>(Size().width) / static_cast<float>(std::max(units.width, 1));
    return Vec2{static_cast<float>(x), static_cast<float>(units.height - y)} * density;
}

bool Window::AwaitEvent(std::chrono::steady_clock::time_point until) {
    using namespace std::chrono;
    for (auto left = until - steady_clock::now(); left > steady_clock::duration::zero();
         left = until - steady_clock::now()) {
        // Rounds down, so 16.7 ms waits 16 and the loop comes round for the rest. Below 1 ms SDL's
        // timeout would be 0 and the loop would spin, so the thread sleeps instead.
        const auto milliseconds = duration_cast<std::chrono::milliseconds>(left).count();
        if (milliseconds == 0) {
            std::this_thread::sleep_until(until);
        } else if (SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) != 0) {
            return true;
        }
    }
    // With a null pointer this only looks into the queue. It also gives the answer when the time
    // had already passed on entry.
    return SDL_PollEvent(nullptr) != 0;
}

bool Window::FeedEvents(Runtime& runtime) {
    bool hasHappened = false;
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        Feed(event, runtime);
        hasHappened = true;
    }
    // Set on each call, with or without events, so the camera has the right size from the first
    // one.
    Camera::Main().SetScreenSize(Size().width, Size().height);
    return hasHappened;
}

// A touch arrives as the left mouse button too.
void Window::Feed(const SDL_Event& event, Runtime& runtime) {
    switch (event.type) {
        case SDL_QUIT: return runtime.RequestQuit();
        case SDL_MOUSEMOTION: return Input::Main().MovePointer(ToScreen(event.motion.x, event.motion.y));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const Vec2 point = ToScreen(event.button.x, event.button.y);
                event.button.state == SDL_PRESSED ? Input::Main().PressPointer(point)
                                                  : Input::Main().ReleasePointer(point);
            }
            return;
        case SDL_MOUSEWHEEL: {
            SDL_Point mouse;
            // The position is asked for separately, so the wheel acts at the pointer's place at
            // this moment.
            SDL_GetMouseState(&mouse.x, &mouse.y);
            return Input::Main().TurnWheel(ToScreen(mouse.x, mouse.y), event.wheel.preciseY);
        }
        case SDL_KEYDOWN: return FeedKey(event.key);
        case SDL_TEXTINPUT: return Input::Main().EnterText(event.text.text);
        case SDL_WINDOWEVENT:
            // Only ever turns the flag on, so a later harmless event cannot hide an earlier loss.
            hasLostPicture = hasLostPicture || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                             event.window.event == SDL_WINDOWEVENT_SHOWN ||
                             event.window.event == SDL_WINDOWEVENT_RESTORED;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                runtime.SetFocus(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            }
            return;
        default: return;
    }
}

void Window::FeedKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // Holding the key down gives one Back, whereas a held Backspace or Enter repeats.
            if (key.repeat == 0) {
                Input::Main().PressKey(Key::Back);
            }
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Input::Main().PressKey(Key::Enter);
        case SDLK_BACKSPACE: return Input::Main().PressKey(Key::Backspace);
        case SDLK_v:
            if ((key.keysym.mod & KMOD_CTRL) != 0) {
                // The clipboard text belongs to the caller and must go back through SDL_free; the
                // temporary owner keeps it until EnterText returns.
                Input::Main().EnterText(Owned<char>(SDL_GetClipboardText(), [](char* text) { SDL_free(text); }).get());
            }
            return;
        default: return;
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window.get());
}

void Window::FollowCursor() {
    Guarded([&] { ChangeCursor(); });
}

void Window::ChangeCursor() {
    const auto& wanted = Shared<Cursor>();
    // Building a cursor means reading pixels back, so it is done only when the sprite differs from
    // the last one.
    if (!wanted.sprite || wanted.sprite == cursorSprite) {
        return;
    }
    // Noted before the work, so that a sprite whose pixels cannot be read is not tried again on
    // each call.
    cursorSprite = wanted.sprite;
    Picture picture = cursorSprite->ReadPixels();
    cursor.reset(
        SDL_CreateColorCursor(SurfaceOf(picture).get(), RoundToInt(wanted.hotSpot.x), RoundToInt(wanted.hotSpot.y)));
    SDL_SetCursor(cursor.get());
}

}  // namespace Platform
