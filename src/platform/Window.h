#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/math/Vector.h"
#include "platform/PixelSize.h"

struct SDL_Cursor;
struct SDL_KeyboardEvent;
struct SDL_Window;
union SDL_Event;

namespace Engine {
class Runtime;
class Sprite;
}  // namespace Engine

namespace Platform {

/// The game's window on the desktop, with an ES 2 context that is current for as long as it lives.
class Window {
public:
    /// Without a size it is the usual one, or smaller to fit the desktop. Throws, in one line for the player, when
    /// there is no display or no OpenGL ES.
    explicit Window(std::optional<PixelSize> size);

    /// In real pixels, which on a dense display are more than the desktop's units.
    PixelSize Size() const;
    /// False while minimised, when there is no need to draw.
    bool IsShowing() const;

    /// Waits until something happens or the time comes, and says whether something happened. It leaves it to be fed.
    static bool AwaitEvent(std::chrono::steady_clock::time_point until);
    /// Hands the run what has happened since the last call: input, focus, a new size, and the wish to quit, which
    /// SIGINT and SIGTERM also express. Says whether anything happened.
    bool FeedEvents(Engine::Runtime& runtime);
    /// Whether the desktop has lost or stretched what the window showed since the last call, so that all must be drawn
    /// again.
    bool TakeLostPicture() { return std::exchange(hasLostPicture, false); }
    /// Shows what was drawn.
    void Present();
    /// Whether what it shows stays in it from one frame to the next, so that a frame may be drawn over the last one.
    bool KeepsPicture() const { return keepsPicture; }
    /// Shows the cursor that the game has chosen.
    void FollowCursor();

private:
    /// Keeps the window library running.
    struct Library {
        Library();
        ~Library();
    };

    /// Which of the game's windows on this desktop this is, the first free from 0, held for as long as it is open, so
    /// that a second game opens beside the first rather than over it.
    struct Place {
        Place();
        ~Place();
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

        int slot = 0;
        int lock = -1;
    };

    template <class T>
    using Owned = std::unique_ptr<T, void (*)(T*)>;

    void Feed(const SDL_Event& event, Engine::Runtime& runtime);
    static void FeedKey(const SDL_KeyboardEvent& key);
    /// From the desktop's units, y downward, to the camera's screen.
    Engine::Vec2 ToScreen(int x, int y) const;
    void SetIcon();
    void ChangeCursor();

    Library library;
    Place place;
    Owned<SDL_Window> window;
    Owned<void> context;
    Owned<SDL_Cursor> cursor;
    Engine::Ref<Engine::Sprite> cursorSprite;
    bool hasLostPicture = true;
    bool keepsPicture = false;
};

}  // namespace Platform
