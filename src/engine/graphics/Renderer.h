#pragma once

#include <optional>
#include <span>

#include "engine/graphics/SceneDrawer.h"

namespace Engine {

/// Puts the scene on the screen with OpenGL ES 2. It needs a current context with a stencil buffer for as long as it
/// lives, and there is at most one in a run, since it takes the atlas's pixels.
class Renderer {
public:
    /// Quads of a draw list, each with the state that it is drawn in.
    using Steady = std::vector<std::pair<const DrawList::State*, const DrawList::Vertex*>>;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// What a call to `DrawScreen` found.
    enum class Frame {
        /// Nothing changed, and nothing was drawn.
        Unchanged,
        /// Only looping motion changed, too soon to be drawn again.
        Held,
        /// Only looping motion changed, and it was drawn.
        Looping,
        /// Something else changed, and it was drawn.
        Changed,
    };

    /// Draws what the main camera sees into the window, unless the window shows that already. A change that only
    /// looping motion made waits for the slower pace of such motion. Only a frame that it drew is to be shown. At rest,
    /// it learns from the scene's count of changes whether anything changed, and draws the scene to find out only when
    /// something did, when looping motion is due, or now and then for what the count does not see.
    Frame DrawScreen(bool isAtRest = false);
    /// Has the next `DrawScreen` draw whatever it finds, as when the window has lost what it showed.
    void Redraw() { shownSize = {}; }
    /// Whether the window keeps what it showed from one frame to the next. Then frames are drawn straight into it,
    /// and a frame that changed only a little redraws only there; otherwise they are drawn into a picture of the
    /// screen, which is copied to the window whole.
    void DrawInPlace(bool keepsPicture);
    /// How many times a second the fastest looping motion on the screen asks to be shown, or 0 when nothing loops.
    float LoopingPace() const { return shownPace; }
    /// Draws a part of the world off screen, with only what is at and below `root`, and reads it back.
    Picture Capture(const Node& root, Area view, int width, int height);
    /// A rectangle of the screen, in pixels, as a frame would show it now.
    Picture ReadScreen(Area pixels);
    /// A rectangle of the screen, in pixels, as the window shows it now: read from the last frame that `DrawScreen`
    /// drew, without drawing anything, when there is one of the screen's size; otherwise as `ReadScreen`.
    Picture ReadShown(Area pixels);

    /// The run's renderer, or null in a run that draws nothing.
    static Renderer* Current() { return current; }

    /// Of the last thing drawn.
    int DrawCalls() const { return drawCalls; }
    /// Of the last thing drawn: the quads left out because opaque ones drawn later cover them whole, or because they
    /// paint nothing.
    int HiddenQuads() const { return hiddenQuads; }
    /// Of the last frame drawn: how many quads beneath a dimming layer were shown from the kept picture of them, with
    /// the dimming, rather than drawn again.
    int KeptQuads() const { return keptQuads; }
    /// Of the last frame drawn: how many quads of a layer that a canvas group fades were shown from the kept picture
    /// of the layer, faded, rather than drawn again.
    int KeptLayerQuads() const { return keptLayerQuads; }

private:
    /// A layer of one colour over the whole target, such as the dimming under a popup, drawn over the kept picture of
    /// what lies beneath it.
    struct Dimming {
        /// Its place in the list: the quads before it are in the kept picture.
        int quad = 0;
        Color color;
    };
    /// A layer that a canvas group fades, shown from its kept picture, and the pixels around its quads.
    struct FadedLayer {
        DrawList::Layer layer;
        Area pixels;
    };
    /// The picture of the screen, which frames are drawn into before it is copied to the window, or of what lies
    /// beneath a dimming layer.
    struct Target {
        unsigned frame = 0;
        unsigned color = 0;
        unsigned stencil = 0;
        int width = 0;
        int height = 0;
    };

    /// `shown` is the world that the whole target covers, and `view` the part of it that is drawn.
    void Draw(const Node& root, Area view, Area shown, int width, int height);
    /// Within these areas of pixels only, when there are some.
    /// With `dimming`, the kept picture of what lies beneath it, dimmed, stands for the quads up to it.
    /// With `faded`, its kept picture stands for the layer's quads.
    void Draw(const DrawList& list, Area shown, int width, int height, std::span<const Area> areas = {},
              const Dimming* dimming = nullptr, const FadedLayer* faded = nullptr);
    /// Of the batch at `index`, its quads from `start` to before `stop`, within the area when there is one.
    void DrawQuads(const DrawList& list, std::size_t index, int start, int stop, Area shown, Vec2 pixels,
                   const Area* within);
    /// The last dimming layer over the whole target, when what lies beneath it may come from its kept picture.
    std::optional<Dimming> DimmingOf(const DrawList& list, Area shown, Vec2 pixels) const;
    /// Has the kept picture show what lies beneath the dimming: as it is, when that has not changed since it was
    /// drawn, or drawn now, when it stood still since the last frame. False when it is to be drawn with the rest.
    bool KeepBeneath(const DrawList& list, const Dimming& dimming, bool isComparable, Area world, int width,
                     int height);
    /// Within the scissor, the kept picture with the dimming over it, in one pass without blending.
    void DrawDimmedBeneath(const Dimming& dimming);
    /// The largest layer that a canvas group fades over much of the target, past the dimming when there is one, whose
    /// quads the stencil lets through alike in a picture of their own, with its kept picture showing it as it is now:
    /// kept as it was, when only its fade changed since it was drawn, or drawn now, when its quads stood still since
    /// the last frame. None when it is to be drawn with the rest.
    std::optional<FadedLayer> KeepLayer(const DrawList& list, const Dimming* dimming, bool isComparable, Area world,
                                        int width, int height);
    /// Over what is drawn so far, the kept picture of the layer with its fade, within the area when there is one.
    void DrawFadedLayer(const FadedLayer& faded, const Area* within);
    /// `withGui` puts the GUI over the scene, as the screen shows it.
    Picture DrawOffScreen(const Node& root, Area view, Area shown, int width, int height, bool withGui = false);
    void UploadAtlas();
    /// Has the driver make ahead, on a frame at rest, one of the variants of the programs that a screen may need, with
    /// and without blending, from either kind of page, inside masks and outside them, into the window and into the
    /// kept picture beneath a dimming, or the one that dims it: a software renderer makes each at its first draw, which
    /// takes it tens of milliseconds.
    void WarmProgram(int which);
    /// Folds each quad that a later opaque quad hides whole into a point, so that the rasteriser skips its pixels,
    /// and tells each painted quad's kind. Returns the vertices to send: the list's own when nothing is hidden.
    const std::vector<DrawList::Vertex>& WithoutHidden(const DrawList& list, Area shown, Vec2 pixels);
    /// The program that draws the quad, and `kCovers` when it hides what lies beneath each of its pixels. `around`
    /// is where it lies in pixels.
    std::uint8_t KindOf(const DrawList::Vertex* corners, int page, Area around) const;
    /// False when nothing of the batch is to be drawn.
    bool Apply(const DrawList::State& state, Area shown, Vec2 pixels, const Area* within = nullptr);
    /// Says whether the target was there already, at this size.
    bool KeepScreenTarget(int width, int height);
    void ForgetScreenTarget();
    /// False when the driver cannot draw into one of this size.
    static bool MakeTarget(Target& target, int width, int height);
    static void ForgetTarget(Target& target);
    void CopyScreenTarget();
    /// Whether what the window shows now is the last frame drawn, at this size, to be drawn over in part.
    bool HasShown(int width, int height);
    /// Whether looping motion of this pace may be shown again now, on a frame that shows another change too or not.
    bool IsPaceDue(float pace, double now, bool withSteadyChange = false) const;
    void MarkPaceShown(float pace, double now);

    /// What a call to `DrawScreen` at rest finds without drawing the scene: nothing to show, looping motion that is not
    /// due yet, looping motion alone that is due, or something else that may have changed.
    enum class Rest { Unchanged, Held, LoopingDue, Changed };
    Rest LookAtRest(double now) const;

    SceneDrawer drawer;
    /// Draws the pictures asked for, so that the screen's list stays as it was drawn.
    SceneDrawer pictureDrawer;
    /// The scene's count of changes when its draw list was last made, and when that was on the unscaled clock.
    std::uint64_t steadyChangesDrawn = 0;
    std::uint64_t loopingChangesDrawn = 0;
    double listMadeAt = 0;
    /// When the whole scene was last drawn into the list, rather than its looping parts alone.
    double wholeListMadeAt = 0;
    /// Whether the drawer holds a list of the whole scene yet.
    bool isDrawerCurrent = false;
    /// Since when, on the unscaled clock, the frame has been held for pictures that are being read; negative when not.
    double heldForPicturesSince = -1;
    /// What the window shows, and when it was drawn, on the game's clock.
    DrawList shown;
    Vec2 shownSize;
    float shownPace = 0;
    /// When looping motion of each pace was last shown, on the game's unscaled clock.
    std::vector<std::pair<float, double>> paceShownAt;
    /// The frame to be shown, when it is made of the last one and some of the changes since.
    DrawList next;
    bool drawsInPlace = false;
    std::vector<Area> batchPixels;
    /// Of each quad of the list drawn in areas.
    std::vector<Area> quadPixels;
    /// The vertices sent to the driver: the list's, with the quads that later opaque ones hide folded away.
    std::vector<DrawList::Vertex> sentVertices;
    std::vector<Area> hiders;
    /// Of each quad of the list drawn: which program draws it, and whether it covers what lies beneath.
    std::vector<std::uint8_t> quadKinds;
    static constexpr std::uint8_t kHued = 0;
    static constexpr std::uint8_t kTinted = 1;
    static constexpr std::uint8_t kColored = 2;
    static constexpr std::uint8_t kProgramBits = 3;
    static constexpr std::uint8_t kCovers = 4;
    /// Of a quad folded away while the kinds are told.
    static constexpr std::uint8_t kFolded = 8;
    Steady steadyShown;
    Steady steadyNow;
    std::vector<unsigned> textures;
    /// The texture of the next shared page of the atlas, made ahead on a frame at rest: making one takes tens of
    /// milliseconds on a software renderer, which the frame that opens a screen should not spend.
    unsigned spareSharedPage = 0;
    /// How many of the programs' variants are made ahead so far.
    int warmedPrograms = 0;
    /// Of each target: the frame's, and the kept picture beneath a dimming.
    static constexpr int kVariantsPerTarget = 16;
    /// Those of both targets, the one that fades a layer's kept picture, and the one that dims the kept picture.
    static constexpr int kProgramsToWarm = 2 * kVariantsPerTarget + 2;
    /// A page whose sides are not powers of two, as a large picture's own page is, which the driver samples by
    /// variants of their own.
    unsigned ownPageSample = 0;
    static constexpr int kOwnPageSampleSide = 3;
    unsigned paintProgram = 0;
    unsigned tintProgram = 0;
    unsigned colorProgram = 0;
    unsigned stampProgram = 0;
    unsigned copyProgram = 0;
    unsigned dimProgram = 0;
    unsigned fadeProgram = 0;
    Target screenTarget;
    /// What lies beneath the last dimming layer drawn, as a picture, and the quads that it shows.
    Target beneathTarget;
    DrawList beneath;
    int keptQuads = 0;
    /// What the last layer that a canvas group fades holds, its colours unfaded, as a list of its own, when it was
    /// looked at, and when it was drawn into its kept picture.
    DrawList layerSeen;
    DrawList layerKept;
    Target layerTarget;
    int keptLayerQuads = 0;
    /// While a layer is drawn into its picture, which starts clear.
    bool isDrawingLayer = false;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int drawCalls = 0;
    int hiddenQuads = 0;

    static inline Renderer* current = nullptr;
};

}  // namespace Engine
