#pragma once

#include "engine/graphics/SceneDrawer.h"

namespace Engine {

/// Puts the scene on the screen with OpenGL ES 2. It needs a current context with a stencil buffer for as long as it
/// lives, and there is at most one in a run, since it takes the atlas's pixels.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws what the main camera sees into the window.
    void DrawScreen();
    /// Draws a part of the world off screen, with only what is at and below `root`, and reads it back.
    Picture Capture(const Node& root, Area view, int width, int height);
    /// A rectangle of the screen, in pixels, as a frame would show it now.
    Picture ReadScreen(Area pixels);

    /// The run's renderer, or null in a run that draws nothing.
    static Renderer* Current() { return current; }

    /// Of the last thing drawn.
    int DrawCalls() const { return drawCalls; }

private:
    /// `shown` is the world that the whole target covers, and `view` the part of it that is drawn.
    void Draw(const Node& root, Area view, Area shown, int width, int height);
    Picture DrawOffScreen(const Node& root, Area view, Area shown, int width, int height);
    void UploadAtlas();
    void Apply(const DrawList::State& state, Area shown, Vec2 pixels);

    SceneDrawer drawer;
    std::vector<unsigned> textures;
    unsigned paintProgram = 0;
    unsigned stampProgram = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int drawCalls = 0;

    static inline Renderer* current = nullptr;
};

}  // namespace Engine
