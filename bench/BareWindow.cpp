// A window with an ES 2 context, opened as the game opens its own, that only clears itself. What it holds is the floor
// under the game's memory: the driver's and the window library's share, which the game cannot do without.
//
//   ulvaro-bare-window [SECONDS] [WIDTHxHEIGHT] [busy | wait | FRAMES]
//
// busy, the usual, clears and presents as often as it can: the most that a window can cost. wait clears and presents
// once and then only waits for events, as a game at rest at best would; FRAMES clears and presents so many times a
// second. It prints its peak resident memory in kilobytes when it closes, as /usr/bin/time gives it for the game.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kStencilBits = 8;
constexpr double kUsualSeconds = 5;
constexpr int kUsualWidth = 540;
constexpr int kUsualHeight = 960;

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : kUsualSeconds;
    int width = kUsualWidth;
    int height = kUsualHeight;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "the size is written as WIDTHxHEIGHT\n");
        return EXIT_FAILURE;
    }

    // 0 for as often as it can, less than 0 for once.
    int rate = 0;
    if (argc > 3 && std::strcmp(argv[3], "wait") == 0) {
        rate = -1;
    } else if (argc > 3 && std::strcmp(argv[3], "busy") != 0 && std::sscanf(argv[3], "%d", &rate) != 1) {
        std::fprintf(stderr, "the pace is busy, wait or a number of frames a second\n");
        return EXIT_FAILURE;
    }

    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") != nullptr ? "wayland,x11" : "x11");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "there is no display to open a window on (%s)\n", SDL_GetError());
        return EXIT_FAILURE;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
    const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
        SDL_DestroyWindow);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window.get()) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "cannot open a window with OpenGL ES 2 (%s)\n", SDL_GetError());
        return EXIT_FAILURE;
    }
    SDL_GL_SetSwapInterval(1);

    const Uint64 start = SDL_GetTicks64();
    const Uint64 end = start + static_cast<Uint64>(seconds * 1000);
    Uint64 frames = 0;
    for (bool quits = false; !quits && SDL_GetTicks64() < end;) {
        for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
            quits = quits || event.type == SDL_QUIT;
        }
        if (rate >= 0 || frames == 0) {
            glClearColor(0.13f, 0.09f, 0.25f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            SDL_GL_SwapWindow(window.get());
            ++frames;
        }
        if (rate != 0) {
            // The next frame is due on a fixed beat; waiting for it, or for the end, an event cuts the wait short.
            const Uint64 due = rate > 0 ? start + frames * 1000 / static_cast<Uint64>(rate) : end;
            const Uint64 now = SDL_GetTicks64();
            if (due > now) {
                SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(due, end) - now));
            }
        }
    }

    SDL_GL_DeleteContext(context);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld KB\n", usage.ru_maxrss);
    SDL_Quit();
    return EXIT_SUCCESS;
}
