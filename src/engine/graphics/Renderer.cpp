#include "engine/graphics/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <string_view>

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Gui.h"

namespace Engine {
namespace {

using Stencil = DrawList::Stencil;
using Vertex = DrawList::Vertex;

/// The GUI goes over everything, on the screen and in its pictures.
void DrawGui(Painter& painter) {
    if (const Gui* gui = Provided<Gui>()) {
        gui->Draw(painter);
    }
}

/// A premultiplied colour that adds nothing and takes nothing away.
constexpr Color kNothing{0, 0, 0, 0};
/// What shows beside the game in a window of another shape.
constexpr Color kBackdrop{0.09f, 0.06f, 0.17f, 1};
constexpr GLuint kMarkBit = 0x80;
constexpr GLuint kDepthBits = 0x7F;
constexpr int kIndicesPerQuad = 6;

struct Attribute {
    const char* name;
    int floats;
    std::size_t offset;
};

constexpr std::array<Attribute, 4> kAttributes{{{"position", 2, offsetof(Vertex, position)},
                                                {"uv", 2, offsetof(Vertex, uv)},
                                                {"color", 4, offsetof(Vertex, color)},
                                                {"hue", 1, offsetof(Vertex, hue)}}};

constexpr const char* kVertexShader = R"(
uniform vec4 view;
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
attribute float hue;
varying vec3 uvAndHue;
varying vec4 tint;
void main() {
    uvAndHue = vec3(uv, hue);
    tint = color;
    gl_Position = vec4((position - view.xy) * view.zw, 0.0, 1.0);
})";

// The bias keeps the sharper of two mipmap levels. A hue runs from black through the tint, at mid-grey, to white. Each
// quad is drawn by the cheapest of three programs that give its pixels: with a hue, without one, or in a plain colour,
// a quad of the atlas's white, whose texel would only multiply the tint by one.
constexpr const char* kPaintShader = R"(
precision highp float;
uniform sampler2D page;
varying vec3 uvAndHue;
varying vec4 tint;
void main() {
#ifdef PLAIN
    gl_FragColor = tint;
#else
    vec4 texel = texture2D(page, uvAndHue.xy, -0.4);
#ifdef HUED
    float grey = texel.a + uvAndHue.z * (2.0 * texel.g - texel.a);
    vec3 hued = tint.rgb * min(grey, 2.0 * texel.a - grey) + tint.a * max(grey - texel.a, 0.0);
    gl_FragColor = vec4(uvAndHue.z == 0.0 ? texel.rgb * tint.rgb : hued, texel.a * tint.a);
#else
    gl_FragColor = vec4(texel.rgb * tint.rgb, texel.a * tint.a);
#endif
#endif
})";

constexpr const char* kStampShader = R"(
precision highp float;
uniform sampler2D page;
varying vec3 uvAndHue;
void main() {
    if (texture2D(page, uvAndHue.xy).a < 0.5) discard;
    gl_FragColor = vec4(0.0);
})";

// Puts the picture of the screen in the window as it is, pixel for pixel.
constexpr const char* kCopyVertexShader = R"(
attribute vec2 position;
varying vec2 uv;
void main() {
    uv = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
})";

constexpr const char* kCopyShader = R"(
precision mediump float;
uniform sampler2D page;
varying vec2 uv;
void main() {
    gl_FragColor = texture2D(page, uv);
})";

// The kept picture of what lies beneath a dimming layer, with the layer over it: the sum that blending it would make.
constexpr const char* kDimShader = R"(
precision highp float;
uniform sampler2D page;
uniform vec4 over;
varying vec2 uv;
void main() {
    gl_FragColor = over + texture2D(page, uv) * (1.0 - over.a);
})";

// The kept picture of a layer that a canvas group fades, with its fade: the layer's premultiplied pixels, faded.
constexpr const char* kFadeShader = R"(
precision mediump float;
uniform sampler2D page;
uniform float alpha;
varying vec2 uv;
void main() {
    gl_FragColor = texture2D(page, uv) * alpha;
})";

/// What is redrawn of a frame that changed only in places comes in squares of this many pixels.
constexpr int kDamageTile = 32;

/// `defines` go before the fragment shader's source.
GLuint MakeProgram(const char* fragmentSource, const char* vertexSource = kVertexShader, const char* defines = "") {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = glCreateShader(kind);
        const std::array<const char*, 2> parts{kind == GL_FRAGMENT_SHADER ? defines : "", source};
        glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    for (GLuint i = 0; i < kAttributes.size(); ++i) {
        glBindAttribLocation(program, i, kAttributes[i].name);
    }
    glLinkProgram(program);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (isLinked == GL_FALSE) {
        throw std::runtime_error("The graphics driver refused the game's shaders");
    }
    return program;
}

GLuint MakeTexture(int width, int height, bool withMipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, withMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (int level = 0; level == 0 || (withMipmaps && std::max(width, height) >> level > 0); ++level) {
        const int levelWidth = std::max(width >> level, 1);
        const int levelHeight = std::max(height >> level, 1);
        // No cell reaches the smallest levels, which stay clear.
        const Picture clear = 1 << level > Atlas::kCellAlignment ? Picture(levelWidth, levelHeight) : Picture();
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, levelWidth, levelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     clear.bytes.data());
    }
    return texture;
}

void SetStencil(Stencil stencil, int depth) {
    const auto set = [](int wanted, GLuint compared, GLenum onPass, GLuint written) {
        glStencilFunc(GL_EQUAL, wanted, compared);
        glStencilOp(GL_KEEP, GL_KEEP, onPass);
        glStencilMask(written);
    };
    const int marked = depth | static_cast<int>(kMarkBit);
    (stencil == Stencil::Paint && depth == 0 ? glDisable : glEnable)(GL_STENCIL_TEST);
    switch (stencil) {
        case Stencil::Paint: return set(depth, kDepthBits, GL_KEEP, 0);
        case Stencil::Enter: return set(depth, kDepthBits, GL_INCR, kDepthBits);
        case Stencil::Leave: return set(depth, kDepthBits, GL_DECR, kDepthBits);
        case Stencil::Mark: return set(marked, kDepthBits, GL_REPLACE, kMarkBit);
        case Stencil::Unmark: return set(depth, kDepthBits, GL_REPLACE, kMarkBit);
        case Stencil::PaintMarked: return set(marked, kDepthBits | kMarkBit, GL_KEEP, 0);
        case Stencil::PaintUnmarked: return set(depth, kDepthBits | kMarkBit, GL_KEEP, 0);
    }
}

/// Whether the driver mipmaps textures whose sides are not powers of two, as every ES 3 driver does.
bool MipmapsAnySize() {
    const auto text = [](GLenum name) {
        const auto* const chars = reinterpret_cast<const char*>(glGetString(name));
        return std::string_view(chars != nullptr ? chars : "");
    };
    constexpr std::string_view kVersionPrefix = "OpenGL ES ";
    const std::string_view version = text(GL_VERSION);
    return (version.starts_with(kVersionPrefix) && version.substr(kVersionPrefix.size()) >= "3") ||
           text(GL_EXTENSIONS).find("GL_OES_texture_npot") != std::string_view::npos;
}

/// Keeps rounding in the frame times from holding a frame back by one more.
constexpr double kPaceTolerance = 1e-3;
/// How much of its time looping motion may be shown early, on a frame drawn for another change.
constexpr double kEarlyWithChange = 0.25;
/// About a picture of 640x640 a frame: its cells and their smaller levels take a few milliseconds to reach the page on
/// a software renderer, so settling what was read ahead does not hold a frame up.
constexpr int kSettledEachFrame = 640 * 640;
/// At rest, the whole scene is drawn this often at the least, to find any change that neither its count nor the looks
/// of its drawables show.
constexpr double kLongestUnlooked = 2;
/// A new screen whose pictures are still being read is held back this long at most, and then drawn with each picture
/// read as it is needed.
constexpr double kLongestHeldForPictures = 0.5;
/// A frame that would redraw more than this share of the screen in parts is drawn whole, in one pass.
constexpr float kMostDrawnInParts = 0.6f;

enum class Change { None, Looping, Other };

/// The quads that nothing looping moves, with the state that each is drawn in.
void GatherSteady(const DrawList& list, Renderer::Steady& steady) {
    steady.clear();
    for (const DrawList::Batch& batch : list.batches) {
        for (int quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
            if (list.paces[static_cast<std::size_t>(quad)] == 0) {
                steady.emplace_back(&batch.state, &list.vertices[static_cast<std::size_t>(quad) * 4]);
            }
        }
    }
}

bool SameQuad(const Vertex* a, const Vertex* b) {
    return std::equal(a, a + 4, b);
}

/// The fastest pace among the looping quads that changed, or among all of them when the lists differ in length.
float FastestChange(const DrawList& before, const DrawList& now) {
    float fastest = 0;
    const bool isAlike = before.vertices.size() == now.vertices.size();
    for (std::size_t quad = 0; quad < now.paces.size(); ++quad) {
        if (now.paces[quad] > fastest && (!isAlike || !SameQuad(&before.vertices[quad * 4], &now.vertices[quad * 4]))) {
            fastest = now.paces[quad];
        }
    }
    return fastest;
}

Change ChangeBetween(const DrawList& before, const DrawList& now, Renderer::Steady& steadyBefore,
                     Renderer::Steady& steadyNow) {
    if (before.batches == now.batches && before.vertices.size() == now.vertices.size() &&
        std::equal(before.vertices.begin(), before.vertices.end(), now.vertices.begin())) {
        return Change::None;
    }
    GatherSteady(before, steadyBefore);
    GatherSteady(now, steadyNow);
    const bool isSteadyAlike = std::ranges::equal(steadyBefore, steadyNow, [&](const auto& a, const auto& b) {
        return *a.first == *b.first && SameQuad(a.second, b.second);
    });
    return isSteadyAlike ? Change::Looping : Change::Other;
}

/// The pixels of a target of this size that show `shown` of the world, around these corners.
Area PixelsAround(const Vertex* corners, Area shown, Vec2 pixels) {
    Area around{corners[0].position, corners[0].position};
    for (int i = 1; i < 4; ++i) {
        around.min = {std::min(around.min.x, corners[i].position.x), std::min(around.min.y, corners[i].position.y)};
        around.max = {std::max(around.max.x, corners[i].position.x), std::max(around.max.y, corners[i].position.y)};
    }
    const auto toPixels = [&](Vec2 point) {
        const Vec2 offset = point - shown.min;
        return Vec2{offset.x / shown.Size().x * pixels.x, offset.y / shown.Size().y * pixels.y};
    };
    return {toPixels(around.min), toPixels(around.max)};
}

using Corners = std::array<Vec2, 4>;

Corners PixelCorners(const Vertex* corners, Area shown, Vec2 pixels) {
    Corners inPixels{};
    for (std::size_t i = 0; i < inPixels.size(); ++i) {
        const Vec2 offset = corners[i].position - shown.min;
        inPixels[i] = {offset.x / shown.Size().x * pixels.x, offset.y / shown.Size().y * pixels.y};
    }
    return inPixels;
}

float Wedge(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Whether each corner turns the same way, as a rectangle's do however it is turned or skewed.
bool IsConvex(const Corners& quad) {
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const Vec2 along = quad[(i + 1) % 4] - quad[i];
        const Vec2 next = quad[(i + 2) % 4] - quad[(i + 1) % 4];
        const float turn = Wedge(along, next);
        left += turn > 0 ? 1 : 0;
        right += turn < 0 ? 1 : 0;
    }
    return left == 0 || right == 0;
}

/// Whether a convex quad and an upright rectangle that its own upright rectangle overlaps share any point: unless a
/// side of the quad has the whole rectangle beyond it.
bool QuadOverlaps(const Corners& quad, Area square) {
    const Corners box = CornersOf(square);
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const Vec2 side = quad[(i + 1) % 4] - quad[i];
        const float inward = Wedge(side, quad[(i + 2) % 4] - quad[i]);
        if (inward == 0) {
            continue;
        }
        if (std::ranges::all_of(box, [&](Vec2 point) { return Wedge(side, point - quad[i]) * inward < 0; })) {
            return false;
        }
    }
    return true;
}

/// The squares of the target where two lists of the same batches differ, joined into few rectangles: runs along each
/// row, and runs of the same width one above another.
std::vector<Area> Damage(const DrawList& before, const DrawList& now, Area shown, Vec2 pixels) {
    const int columns = static_cast<int>(pixels.x) / kDamageTile + 1;
    const int rows = static_cast<int>(pixels.y) / kDamageTile + 1;
    std::vector<bool> tiles(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const auto at = [&](int row, int column) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    };
    const auto mark = [&](const Vertex* corners) {
        const Area area = PixelsAround(corners, shown, pixels);
        const Corners quad = PixelCorners(corners, shown, pixels);
        const bool isConvex = IsConvex(quad);
        const auto tile = [&](float at, int count) {
            return std::clamp(static_cast<int>(std::floor(at / kDamageTile)), 0, count - 1);
        };
        // A pixel of margin, for the filtering at the edges of a picture.
        for (int row = tile(area.min.y - 1, rows); row <= tile(area.max.y + 1, rows); ++row) {
            for (int column = tile(area.min.x - 1, columns); column <= tile(area.max.x + 1, columns); ++column) {
                const Area square{
                    {static_cast<float>(column * kDamageTile) - 1, static_cast<float>(row * kDamageTile) - 1},
                    {static_cast<float>((column + 1) * kDamageTile) + 1,
                     static_cast<float>((row + 1) * kDamageTile) + 1}};
                // A turned quad covers only part of the upright rectangle around it.
                if (!isConvex || QuadOverlaps(quad, square)) {
                    tiles[at(row, column)] = true;
                }
            }
        }
    };
    for (std::size_t first = 0; first < now.vertices.size(); first += 4) {
        if (!SameQuad(&before.vertices[first], &now.vertices[first])) {
            mark(&before.vertices[first]);
            mark(&now.vertices[first]);
        }
    }
    std::vector<Area> runs;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!tiles[at(row, column)]) {
                continue;
            }
            const int start = column;
            while (column + 1 < columns && tiles[at(row, column + 1)]) {
                ++column;
            }
            const Area run{
                {static_cast<float>(start * kDamageTile), static_cast<float>(row * kDamageTile)},
                {static_cast<float>((column + 1) * kDamageTile), static_cast<float>((row + 1) * kDamageTile)}};
            const auto below = std::ranges::find_if(runs, [&](const Area& other) {
                return other.min.x == run.min.x && other.max.x == run.max.x && other.max.y == run.min.y;
            });
            below != runs.end() ? void(below->max.y = run.max.y) : runs.push_back(run);
        }
    }
    return runs;
}

/// A quad drawn smaller than its picture by more than this reads mipmap levels that may be clear.
constexpr float kMostShrunkHider = 8;
/// A quad smaller than this share of the target is not worth looking for what it hides.
constexpr float kLeastHider = 1.0f / 16;

/// Whether the quad's corners make an upright rectangle that its two triangles, 0-1-2 and 0-2-3, fill.
bool IsUprightRectangle(const Vertex* corners) {
    const auto opposite = [](Vec2 a, Vec2 b) { return a.x != b.x && a.y != b.y; };
    const auto lined = [](Vec2 a, Vec2 b) { return (a.x == b.x) != (a.y == b.y); };
    return opposite(corners[0].position, corners[2].position) && opposite(corners[1].position, corners[3].position) &&
           lined(corners[0].position, corners[1].position) && lined(corners[1].position, corners[2].position) &&
           lined(corners[2].position, corners[3].position) && lined(corners[3].position, corners[0].position);
}

bool IsPainting(Stencil stencil) {
    return stencil == Stencil::Paint || stencil == Stencil::PaintMarked || stencil == Stencil::PaintUnmarked;
}

/// Whether the quads before `quads` are the same in both lists, in the same states.
bool SameQuadsBefore(const DrawList& a, const DrawList& b, int quads) {
    const auto count = static_cast<std::size_t>(quads) * 4;
    if (quads <= 0 || a.vertices.size() < count || b.vertices.size() < count ||
        !std::equal(a.vertices.begin(), a.vertices.begin() + static_cast<std::ptrdiff_t>(count), b.vertices.begin())) {
        return false;
    }
    for (std::size_t index = 0; index < a.batches.size() && index < b.batches.size(); ++index) {
        const DrawList::Batch& one = a.batches[index];
        const DrawList::Batch& other = b.batches[index];
        const int end = std::min(one.firstQuad + one.quadCount, quads);
        if (one.state != other.state || one.firstQuad != other.firstQuad ||
            end != std::min(other.firstQuad + other.quadCount, quads)) {
            return false;
        }
        if (end == quads) {
            return true;
        }
    }
    return false;
}

/// Draws a strip or triangles of corners given straight in the target's own coordinates with `program`, without the
/// stencil and, unless it `blends`, without blending, then gives the quads' buffer back.
void DrawCorners(GLuint program, std::span<const GLfloat> corners, GLenum mode, GLuint vertexBuffer,
                 bool blends = false) {
    glDisable(GL_STENCIL_TEST);
    (blends ? glEnable : glDisable)(GL_BLEND);
    glUseProgram(program);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLuint i = 1; i < kAttributes.size(); ++i) {
        glDisableVertexAttribArray(i);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(corners.size() / 2));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnable(GL_BLEND);
}

/// A layer smaller than this share of the target is drawn with the rest.
constexpr float kLeastLayer = 1.0f / 4;
/// How far the colours of a layer's quads, unfaded again, may be from what they were to count as the same: less than
/// a level of a channel, from the rounding of fading them.
constexpr float kUnfadedTolerance = 1e-4f;

bool IsMarking(Stencil stencil) {
    return stencil == Stencil::Mark || stencil == Stencil::Unmark || stencil == Stencil::PaintMarked ||
           stencil == Stencil::PaintUnmarked;
}

/// Whether two lists of a layer's quads draw the same, their colours within the rounding of a fade.
bool IsLayerAlike(const DrawList& a, const DrawList& b) {
    return a.batches == b.batches &&
           std::ranges::equal(a.vertices, b.vertices, [](const Vertex& one, const Vertex& other) {
               const Color& a = one.color;
               const Color& b = other.color;
               return one.position == other.position && one.uv == other.uv && one.hue == other.hue &&
                      std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) <=
                          kUnfadedTolerance;
           });
}

Area WorldOfPixels(Area pixels) {
    return {Camera::Main().ScreenToWorld(pixels.min).XY(), Camera::Main().ScreenToWorld(pixels.max).XY()};
}

}  // namespace

Renderer::Renderer()
    : paintProgram(MakeProgram(kPaintShader, kVertexShader, "#define HUED\n")),
      tintProgram(MakeProgram(kPaintShader)),
      colorProgram(MakeProgram(kPaintShader, kVertexShader, "#define PLAIN\n")),
      stampProgram(MakeProgram(kStampShader)),
      copyProgram(MakeProgram(kCopyShader, kCopyVertexShader)),
      dimProgram(MakeProgram(kDimShader, kCopyVertexShader)),
      fadeProgram(MakeProgram(kFadeShader, kCopyVertexShader)) {
    current = this;
    std::vector<GLushort> indices;
    for (int quad = 0; quad < DrawList::kLargestBatch; ++quad) {
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<GLushort>(4 * quad + corner));
        }
    }
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Shared<Atlas>().powerOfTwoPages = !MipmapsAnySize();
}

Renderer::~Renderer() {
    if (current == this)
        current = nullptr;
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glDeleteTextures(1, &spareSharedPage);
    glDeleteTextures(1, &ownPageSample);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteProgram(paintProgram);
    glDeleteProgram(tintProgram);
    glDeleteProgram(colorProgram);
    glDeleteProgram(stampProgram);
    glDeleteProgram(copyProgram);
    glDeleteProgram(dimProgram);
    glDeleteProgram(fadeProgram);
    ForgetScreenTarget();
    ForgetTarget(beneathTarget);
    ForgetTarget(layerTarget);
}

void Renderer::ForgetTarget(Target& target) {
    glDeleteFramebuffers(1, &target.frame);
    glDeleteRenderbuffers(1, &target.stencil);
    glDeleteTextures(1, &target.color);
    target = {};
}

bool Renderer::MakeTarget(Target& target, int width, int height) {
    ForgetTarget(target);
    target.color = MakeTexture(width, height, false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &target.stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, target.stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glGenFramebuffers(1, &target.frame);
    glBindFramebuffer(GL_FRAMEBUFFER, target.frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.stencil);
    const bool isComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!isComplete) {
        ForgetTarget(target);
        return false;
    }
    target.width = width;
    target.height = height;
    return true;
}

void Renderer::ForgetScreenTarget() {
    ForgetTarget(screenTarget);
}

bool Renderer::KeepScreenTarget(int width, int height) {
    if (screenTarget.frame != 0 && screenTarget.width == width && screenTarget.height == height) {
        return true;
    }
    MakeTarget(screenTarget, width, height);
    return false;
}

void Renderer::CopyScreenTarget() {
    static constexpr std::array<GLfloat, 8> kCorners{-1, -1, 1, -1, -1, 1, 1, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenTarget.width, screenTarget.height);
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, screenTarget.color);
    DrawCorners(copyProgram, kCorners, GL_TRIANGLE_STRIP, vertexBuffer);
}

void Renderer::DrawInPlace(bool keepsPicture) {
    drawsInPlace = keepsPicture;
    ForgetScreenTarget();
    Redraw();
}

bool Renderer::HasShown(int width, int height) {
    if (drawsInPlace) {
        return shownSize == Camera::Main().ScreenSize();
    }
    return KeepScreenTarget(width, height);
}

bool Renderer::IsPaceDue(float pace, double now, bool withSteadyChange) const {
    const auto drawn = std::ranges::find(paceShownAt, pace, &std::pair<float, double>::first);
    if (drawn == paceShownAt.end()) {
        return true;
    }
    // A frame drawn for another change takes looping motion that is nearly due along, so that the two share one
    // present: a countdown's second and the scenery's next frame then keep one beat, instead of two.
    const double early = withSteadyChange ? kEarlyWithChange / pace : 0;
    // A slower pace is shown on the frames of the fastest, on the one nearest its time, so that the two need no
    // presents of their own; the one before its time would show it more often than it asks.
    if (pace < shownPace && IsPaceDue(shownPace, now)) {
        return now - drawn->second >= 1 / pace - (0.5 / shownPace) - early - kPaceTolerance;
    }
    return now - drawn->second >= 1 / pace + (pace < shownPace ? 1 / shownPace : 0) - early - kPaceTolerance;
}

void Renderer::MarkPaceShown(float pace, double now) {
    const auto drawn = std::ranges::find(paceShownAt, pace, &std::pair<float, double>::first);
    if (drawn == paceShownAt.end()) {
        paceShownAt.emplace_back(pace, now);
    } else {
        drawn->second = now;
    }
}

Renderer::Rest Renderer::LookAtRest(double now) const {
    const Scene::ShownChanges& changes = Shared<Scene>().Changes();
    if (!isDrawerCurrent || changes.steady != steadyChangesDrawn || listMadeAt <= changes.fadingUntil ||
        now - wholeListMadeAt >= kLongestUnlooked - kPaceTolerance || Camera::Main().ScreenSize() != shownSize ||
        !Shared<Atlas>().uploads.empty() || drawer.IsLookChanged()) {
        return Rest::Changed;
    }
    if (changes.looping == loopingChangesDrawn) {
        return Rest::Unchanged;
    }
    return shownPace > 0 && !IsPaceDue(shownPace, now) ? Rest::Held : Rest::LoopingDue;
}

Renderer::Frame Renderer::DrawScreen(bool isAtRest) {
    const Vec2 size = Camera::Main().ScreenSize();
    const bool hasSettled = Sprite::SettleReadAhead(kSettledEachFrame);
    const double now = Time::UnscaledNow();
    const Rest rest = isAtRest ? LookAtRest(now) : Rest::Changed;
    if (rest == Rest::Unchanged || rest == Rest::Held) {
        if (spareSharedPage == 0 && std::ranges::count(Shared<Atlas>().pages, Atlas::kSharedPage) > 0) {
            spareSharedPage = MakeTexture(Atlas::kSharedPage.width, Atlas::kSharedPage.height, true);
        } else if (warmedPrograms < kProgramsToWarm && shownSize == size) {
            WarmProgram(warmedPrograms++);
        }
        return rest == Rest::Held ? Frame::Held : Frame::Unchanged;
    }
    steadyChangesDrawn = Shared<Scene>().Changes().steady;
    loopingChangesDrawn = Shared<Scene>().Changes().looping;
    listMadeAt = now;
    // A frame that needs pictures not read yet is not drawn until they are, so that the window shows the last one
    // meanwhile instead of stalling on them.
    const bool mayHold = heldForPicturesSince < 0 || now - heldForPicturesSince < kLongestHeldForPictures;
    int missing = 0;
    const DrawList& list = [&]() -> const DrawList& {
        struct Deferral {
            bool isOn;
            int& missing;
            Deferral(bool on, int& count) : isOn(on), missing(count) {}
            Deferral(const Deferral&) = delete;
            Deferral& operator=(const Deferral&) = delete;
            ~Deferral() { missing = isOn ? Sprite::StopDeferring() : 0; }
        } deferral{mayHold, missing};
        if (mayHold) {
            Sprite::DeferReading();
        }
        // When only looping motion is due, only what it moves is drawn again, into the list made last.
        if (const DrawList* const redrawn = rest == Rest::LoopingDue ? drawer.RedrawLooping() : nullptr) {
            return *redrawn;
        }
        wholeListMadeAt = now;
        isDrawerCurrent = true;
        return drawer.Draw(Shared<Scene>().Root(), Camera::Main().WorldArea(), DrawGui);
    }();
    // The frame that ends such a wait shows the new screen: it is held once more when it placed pictures itself, so
    // that placing them and sending them to their page fall on a frame of their own.
    if (missing > 0 || (mayHold && hasSettled && heldForPicturesSince >= 0)) {
        heldForPicturesSince = heldForPicturesSince < 0 ? now : heldForPicturesSince;
        listMadeAt = -kLongestUnlooked;
        wholeListMadeAt = -kLongestUnlooked;
        // A cell that took the place of another has new pixels where no quad may move, so the next frame is drawn
        // whole.
        if (std::ranges::any_of(Shared<Atlas>().uploads, &Atlas::Upload::replaces)) {
            Redraw();
        }
        UploadAtlas();
        return Frame::Held;
    }
    heldForPicturesSince = -1;
    // A cell of the atlas may have new pixels where no quad moved. A picture's first cell lies where nothing was drawn,
    // and goes to its page now, so that a sprite read ahead is there before it first shows.
    auto& uploads = Shared<Atlas>().uploads;
    const bool isComparable = size == shownSize && std::ranges::none_of(uploads, &Atlas::Upload::replaces);
    UploadAtlas();
    const bool isAlike = isComparable && shown.batches == list.batches && shown.vertices.size() == list.vertices.size();
    Frame frame = Frame::Changed;
    if (isAlike) {
        // Quad by quad: what nothing looping moves is shown at once, and looping motion when its pace is due. What is
        // not due yet stays as it is shown.
        next.batches = list.batches;
        next.vertices = shown.vertices;
        next.paces = list.paces;
        next.layers = list.layers;
        bool isSteadyChanged = false;
        for (std::size_t quad = 0; quad < list.paces.size() && !isSteadyChanged; ++quad) {
            const bool isLooping = shown.paces[quad] > 0 && list.paces[quad] > 0;
            isSteadyChanged = !isLooping && !SameQuad(&shown.vertices[quad * 4], &list.vertices[quad * 4]);
        }
        bool isHeld = false;
        bool isDrawn = false;
        for (std::size_t quad = 0; quad < list.paces.size(); ++quad) {
            const Vertex* const corners = &list.vertices[quad * 4];
            if (SameQuad(&shown.vertices[quad * 4], corners)) {
                continue;
            }
            const float pace = shown.paces[quad] > 0 ? list.paces[quad] : 0;
            if (pace > 0 && !IsPaceDue(pace, now, isSteadyChanged)) {
                isHeld = true;
                continue;
            }
            std::copy_n(corners, 4, &next.vertices[quad * 4]);
            isDrawn = true;
        }
        if (!isDrawn) {
            return isHeld ? Frame::Held : Frame::Unchanged;
        }
        frame = isSteadyChanged ? Frame::Changed : Frame::Looping;
    } else if (isComparable) {
        switch (ChangeBetween(shown, list, steadyShown, steadyNow)) {
            case Change::None: return Frame::Unchanged;
            case Change::Looping:
                if (!IsPaceDue(FastestChange(shown, list), now)) {
                    return Frame::Held;
                }
                frame = Frame::Looping;
                break;
            case Change::Other: break;
        }
    }
    const DrawList& drawn = isAlike ? next : list;
    for (std::size_t quad = 0; quad < drawn.paces.size(); ++quad) {
        const bool isMoved = !isAlike || !SameQuad(&shown.vertices[quad * 4], &drawn.vertices[quad * 4]);
        if (drawn.paces[quad] > 0 && isMoved) {
            MarkPaceShown(drawn.paces[quad], now);
        }
    }

    const Area world = WorldOfPixels({{}, size});
    const int width = RoundToInt(size.x);
    const int height = RoundToInt(size.y);
    // Whatever changed, a frame of the same batches as the one shown need redraw only where its quads moved.
    const bool hadShown = HasShown(width, height);
    bool isPartial = hadShown && isAlike;
    std::vector<Area> damage = isPartial ? Damage(shown, drawn, world, size) : std::vector<Area>{};
    float damaged = 0;
    for (const Area& area : damage) {
        damaged += area.Size().x * area.Size().y;
    }
    if (damaged > kMostDrawnInParts * size.x * size.y) {
        isPartial = false;
        damage.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawsInPlace ? 0 : screenTarget.frame);
    keptQuads = 0;
    keptLayerQuads = 0;
    if (!isPartial || !damage.empty()) {
        // Beneath a dimming layer, such as that under a popup, what stands still is drawn once into a picture, which
        // is then shown with the dimming over it in one pass for as long as it stays the same.
        std::optional<Dimming> dimming = DimmingOf(drawn, world, size);
        if (dimming && !KeepBeneath(drawn, *dimming, isComparable, world, width, height)) {
            dimming.reset();
        }
        keptQuads = dimming ? dimming->quad : 0;
        // A layer that fades as a whole is drawn once into a picture of its own, which each step of the fade then
        // shows in one pass.
        const std::optional<FadedLayer> faded =
            KeepLayer(drawn, dimming ? &*dimming : nullptr, isComparable, world, width, height);
        keptLayerQuads = faded ? faded->layer.quadCount : 0;
        Draw(drawn, world, width, height, damage, dimming ? &*dimming : nullptr, faded ? &*faded : nullptr);
    }
    if (!drawsInPlace && screenTarget.frame != 0) {
        CopyScreenTarget();
    }
    shown.vertices = drawn.vertices;
    shown.batches = drawn.batches;
    shown.paces = drawn.paces;
    shownSize = size;
    shownPace = drawn.paces.empty() ? 0 : *std::ranges::max_element(drawn.paces);
    return frame;
}

Picture Renderer::Capture(const Node& root, Area view, int width, int height) {
    return DrawOffScreen(root, view, view, width, height);
}

Picture Renderer::ReadScreen(Area pixels) {
    return DrawOffScreen(Shared<Scene>().Root(), Camera::Main().WorldArea(), WorldOfPixels(pixels),
                         RoundToInt(pixels.Size().x), RoundToInt(pixels.Size().y), true);
}

Picture Renderer::ReadShown(Area pixels) {
    const int x = RoundToInt(pixels.min.x);
    const int y = RoundToInt(pixels.min.y);
    const int width = RoundToInt(pixels.Size().x);
    const int height = RoundToInt(pixels.Size().y);
    const int shownWidth = drawsInPlace ? RoundToInt(shownSize.x) : screenTarget.width;
    const int shownHeight = drawsInPlace ? RoundToInt(shownSize.y) : screenTarget.height;
    const bool isShown = (drawsInPlace || screenTarget.frame != 0) && shownSize == Camera::Main().ScreenSize() &&
                         RoundToInt(shownSize.x) == shownWidth && RoundToInt(shownSize.y) == shownHeight;
    const bool isInside = x >= 0 && y >= 0 && x + width <= shownWidth && y + height <= shownHeight;
    if (!isShown || !isInside) {
        return ReadScreen(pixels);
    }
    if (width <= 0 || height <= 0) {
        return {};
    }
    Picture picture(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawsInPlace ? 0 : screenTarget.frame);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows run from the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * Picture::kChannels;
    std::vector<std::uint8_t> swap(row);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* upper = picture.At(0, top);
        std::uint8_t* lower = picture.At(0, bottom);
        std::copy_n(upper, row, swap.data());
        std::copy_n(lower, row, upper);
        std::copy_n(swap.data(), row, lower);
    }
    return picture;
}

Picture Renderer::DrawOffScreen(const Node& root, Area view, Area shown, int width, int height, bool withGui) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const GLuint color = MakeTexture(width, height, false);
    GLuint frame = 0;
    GLuint stencil = 0;
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glGenFramebuffers(1, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);

    Draw(pictureDrawer.Draw(root, view, withGui ? DrawGui : std::function<void(Painter&)>{}), shown, width, height);
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        glReadPixels(0, y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, picture.At(0, height - 1 - y));
    }

    glDeleteFramebuffers(1, &frame);
    glDeleteRenderbuffers(1, &stencil);
    glDeleteTextures(1, &color);
    return picture;
}

void Renderer::Draw(const Node& root, Area view, Area shown, int width, int height) {
    Draw(pictureDrawer.Draw(root, view), shown, width, height);
}

void Renderer::Draw(const DrawList& list, Area shown, int width, int height, std::span<const Area> areas,
                    const Dimming* dimming, const FadedLayer* faded) {
    UploadAtlas();

    glViewport(0, 0, width, height);
    for (const GLuint program : {paintProgram, tintProgram, colorProgram, stampProgram}) {
        glUseProgram(program);
        glUniform4f(glGetUniformLocation(program, "view"), shown.Center().x, shown.Center().y, 2 / shown.Size().x,
                    2 / shown.Size().y);
    }
    const Vec2 pixels{static_cast<float>(width), static_cast<float>(height)};
    const std::vector<Vertex>& sent = WithoutHidden(list, shown, pixels);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sent.size() * sizeof(Vertex)), sent.data(), GL_STREAM_DRAW);

    // Where each quad and each batch lie, so that an area skips the batches and the runs of quads that miss it: the
    // driver shades every corner of what it is given, however little of it the scissor lets through.
    batchPixels.clear();
    quadPixels.resize(areas.empty() ? 0 : list.vertices.size() / 4);
    for (const DrawList::Batch& batch : areas.empty() ? std::span<const DrawList::Batch>{} : list.batches) {
        Area around = PixelsAround(&list.vertices[static_cast<std::size_t>(batch.firstQuad) * 4], shown, pixels);
        for (int quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
            const Area more = PixelsAround(&list.vertices[static_cast<std::size_t>(quad) * 4], shown, pixels);
            around = {{std::min(around.min.x, more.min.x), std::min(around.min.y, more.min.y)},
                      {std::max(around.max.x, more.max.x), std::max(around.max.y, more.max.y)}};
            // A pixel of margin, for the filtering at the edges of a picture.
            quadPixels[static_cast<std::size_t>(quad)] = {more.min - Vec2{1, 1}, more.max + Vec2{1, 1}};
        }
        batchPixels.push_back({around.min - Vec2{1, 1}, around.max + Vec2{1, 1}});
    }
    const Area whole{{}, pixels};
    for (const Area& area : areas.empty() ? std::span<const Area>(&whole, 1) : areas) {
        const Area* const within = areas.empty() ? nullptr : &area;
        glDisable(GL_STENCIL_TEST);
        glScissor(RoundToInt(area.min.x), RoundToInt(area.min.y), RoundToInt(area.Size().x), RoundToInt(area.Size().y));
        glEnable(GL_SCISSOR_TEST);
        glStencilMask(kDepthBits | kMarkBit);
        const Color clear = isDrawingLayer ? kNothing : kBackdrop;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        // What lies beneath a dimming layer leaves the stencil as it found it, clear.
        glClear(dimming != nullptr ? GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (dimming != nullptr) {
            DrawDimmedBeneath(*dimming);
        }
        // The first quad to draw, past the dimming and what lies beneath it.
        const int from = dimming != nullptr ? dimming->quad + 1 : 0;
        // The quads of a kept layer, which its picture stands for.
        const int layerFirst = faded != nullptr ? faded->layer.firstQuad : static_cast<int>(list.vertices.size() / 4);
        const int layerEnd =
            faded != nullptr ? layerFirst + faded->layer.quadCount : static_cast<int>(list.vertices.size() / 4);
        bool isLayerShown = faded == nullptr;
        for (std::size_t index = 0; index < list.batches.size(); ++index) {
            const DrawList::Batch& batch = list.batches[index];
            if (batch.firstQuad + batch.quadCount <= from ||
                (within != nullptr && !batchPixels[index].Overlaps(area))) {
                continue;
            }
            const int start = std::max(from - batch.firstQuad, 0);
            DrawQuads(list, index, start, std::min(batch.quadCount, layerFirst - batch.firstQuad), shown, pixels,
                      within);
            if (!isLayerShown && batch.firstQuad + batch.quadCount > layerFirst) {
                DrawFadedLayer(*faded, within);
                isLayerShown = true;
            }
            DrawQuads(list, index, std::max(start, layerEnd - batch.firstQuad), batch.quadCount, shown, pixels, within);
        }
        // Where no batch from the layer on reaches the area.
        if (!isLayerShown) {
            DrawFadedLayer(*faded, within);
        }
    }
    drawCalls = static_cast<int>(list.batches.size());
}

void Renderer::DrawQuads(const DrawList& list, std::size_t index, int start, int stop, Area shown, Vec2 pixels,
                         const Area* within) {
    const DrawList::Batch& batch = list.batches[index];
    if (start >= stop || !Apply(batch.state, shown, pixels, within)) {
        return;
    }
    for (GLuint i = 0; i < kAttributes.size(); ++i) {
        const std::size_t offset =
            static_cast<std::size_t>(batch.firstQuad) * 4 * sizeof(Vertex) + kAttributes[i].offset;
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, kAttributes[i].floats, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes the offset as a pointer.
                              reinterpret_cast<const void*>(offset));
    }
    const auto drawQuads = [](int first, int end) {
        glDrawElements(
            GL_TRIANGLES, (end - first) * kIndicesPerQuad, GL_UNSIGNED_SHORT,
            // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes the offset as a pointer.
            reinterpret_cast<const void*>(static_cast<std::size_t>(first) * kIndicesPerQuad * sizeof(GLushort)));
    };
    const bool isMasked = batch.state.stencil != Stencil::Paint || batch.state.maskDepth != 0;
    const auto reaches = [&](int quad) {
        return within == nullptr ||
               quadPixels[static_cast<std::size_t>(batch.firstQuad) + static_cast<std::size_t>(quad)].Overlaps(*within);
    };
    // In runs of the quads that reach the area.
    while (start < stop) {
        while (start < stop && !reaches(start)) {
            ++start;
        }
        int end = start;
        while (end < stop && reaches(end)) {
            ++end;
        }
        if (isMasked) {
            if (end > start) {
                drawQuads(start, end);
            }
            start = end;
            continue;
        }
        // A run painted without masks goes in runs of quads of one kind: each with the cheapest program that draws it
        // as the whole would, and without blending where nothing beneath can show through. Inside masks the one
        // program with blending draws all, so that the driver makes no more variants of it for each way the stencil
        // is tested.
        for (int first = start; first < end;) {
            const auto kindAt = [&](int quad) {
                return quadKinds[static_cast<std::size_t>(batch.firstQuad) + static_cast<std::size_t>(quad)];
            };
            const std::uint8_t kind = kindAt(first);
            int last = first + 1;
            while (last < end && kindAt(last) == kind) {
                ++last;
            }
            const int program = kind & kProgramBits;
            glUseProgram(program == kHued ? paintProgram : program == kTinted ? tintProgram : colorProgram);
            (kind & kCovers ? glDisable : glEnable)(GL_BLEND);
            drawQuads(first, last);
            first = last;
        }
        glEnable(GL_BLEND);
        start = end;
    }
}

std::uint8_t Renderer::KindOf(const Vertex* corners, int page, Area around) const {
    const Atlas& atlas = Shared<Atlas>();
    const bool isHueless = std::all_of(corners, corners + 4, [](const Vertex& corner) { return corner.hue == 0; });
    const Region& white = atlas.White();
    const bool isWhite = page == white.page && std::all_of(corners, corners + 4, [&](const Vertex& corner) {
                             return corner.uv == white.uv.min;
                         });
    const std::uint8_t program = !isHueless ? kHued : isWhite ? kColored : kTinted;
    if (!std::all_of(corners, corners + 4, [](const Vertex& corner) { return corner.color.a == 1; })) {
        return program;
    }
    Area uv{corners[0].uv, corners[0].uv};
    for (int corner = 1; corner < 4; ++corner) {
        uv.min = {std::min(uv.min.x, corners[corner].uv.x), std::min(uv.min.y, corners[corner].uv.y)};
        uv.max = {std::max(uv.max.x, corners[corner].uv.x), std::max(uv.max.y, corners[corner].uv.y)};
    }
    const Atlas::Page& size = atlas.pages[static_cast<std::size_t>(page)];
    const Vec2 texels{uv.Size().x * static_cast<float>(size.width), uv.Size().y * static_cast<float>(size.height)};
    const bool isNearlyWhole =
        texels.x <= kMostShrunkHider * around.Size().x && texels.y <= kMostShrunkHider * around.Size().y;
    return isNearlyWhole && atlas.IsOpaque(page, uv) ? program | kCovers : program;
}

const std::vector<Vertex>& Renderer::WithoutHidden(const DrawList& list, Area shown, Vec2 pixels) {
    const float leastArea = kLeastHider * pixels.x * pixels.y;
    hiders.clear();
    hiddenQuads = 0;
    quadKinds.assign(list.vertices.size() / 4, kHued);
    bool isAnyHidden = false;
    // From the last quad back, each one painted is hidden when a later hider covers it whole.
    for (auto batch = list.batches.rbegin(); batch != list.batches.rend(); ++batch) {
        const DrawList::State& state = batch->state;
        const bool paints = IsPainting(state.stencil);
        for (int quad = batch->firstQuad + batch->quadCount - 1; quad >= batch->firstQuad; --quad) {
            const Vertex* const corners = &list.vertices[static_cast<std::size_t>(quad) * 4];
            const Area around = PixelsAround(corners, shown, pixels);
            // Of premultiplied colours, none adds nothing and takes nothing away from what lies beneath, as a
            // dimming does at the start of its fade.
            const bool isClear =
                std::all_of(corners, corners + 4, [](const Vertex& corner) { return corner.color == kNothing; });
            if (paints && (isClear || std::ranges::any_of(hiders, [&](const Area& hider) {
                               return around.min.x >= hider.min.x && around.min.y >= hider.min.y &&
                                      around.max.x <= hider.max.x && around.max.y <= hider.max.y;
                           }))) {
                if (!isAnyHidden) {
                    sentVertices.assign(list.vertices.begin(), list.vertices.end());
                    isAnyHidden = true;
                }
                ++hiddenQuads;
                quadKinds[static_cast<std::size_t>(quad)] = kFolded;
                for (int corner = 1; corner < 4; ++corner) {
                    sentVertices[static_cast<std::size_t>(quad) * 4 + static_cast<std::size_t>(corner)].position =
                        corners[0].position;
                }
                continue;
            }
            if (!paints) {
                continue;
            }
            const std::uint8_t kind = KindOf(corners, state.page, around);
            quadKinds[static_cast<std::size_t>(quad)] = kind;
            // A hider paints every pixel that it covers, whatever the stencil holds, and hides them whole.
            if ((kind & kCovers) == 0 || state.stencil != Stencil::Paint || state.maskDepth != 0 ||
                around.Size().x * around.Size().y < leastArea || !IsUprightRectangle(corners)) {
                continue;
            }
            // What it covers within its clip, in whole pixels of the clip, and beyond the target's edges, past which
            // there are no pixels. What lies inside it takes no pixel that it does not: an edge that they share takes
            // the same pixels, and an edge inside takes fewer.
            const auto toPixels = [&](Vec2 point, int axis) {
                return (point - shown.min)[axis] / shown.Size()[axis] * pixels[axis];
            };
            Area hider{{std::max(around.min.x, std::ceil(toPixels(state.clip.min, 0))),
                        std::max(around.min.y, std::ceil(toPixels(state.clip.min, 1)))},
                       {std::min(around.max.x, std::floor(toPixels(state.clip.max, 0))),
                        std::min(around.max.y, std::floor(toPixels(state.clip.max, 1)))}};
            constexpr float kBeyond = 1e9f;
            hider.min.x = hider.min.x <= 0 ? -kBeyond : hider.min.x;
            hider.min.y = hider.min.y <= 0 ? -kBeyond : hider.min.y;
            hider.max.x = hider.max.x >= pixels.x ? kBeyond : hider.max.x;
            hider.max.y = hider.max.y >= pixels.y ? kBeyond : hider.max.y;
            if (hider.min.x < hider.max.x && hider.min.y < hider.max.y) {
                hiders.push_back(hider);
            }
        }
    }
    // A folded quad draws nothing, whichever program draws it: it takes the kind of a neighbour, so as not to break a
    // run of quads drawn in one call in two.
    for (const DrawList::Batch& batch :
         isAnyHidden ? std::span<const DrawList::Batch>(list.batches) : std::span<const DrawList::Batch>{}) {
        const auto kinds = std::span(quadKinds).subspan(static_cast<std::size_t>(batch.firstQuad),
                                                        static_cast<std::size_t>(batch.quadCount));
        const auto drawn = std::ranges::find_if(kinds, [](std::uint8_t kind) { return kind != kFolded; });
        std::uint8_t last = drawn != kinds.end() ? *drawn : kHued;
        for (std::uint8_t& kind : kinds) {
            kind = kind == kFolded ? last : kind;
            last = kind;
        }
    }
    return isAnyHidden ? sentVertices : list.vertices;
}

std::optional<Renderer::Dimming> Renderer::DimmingOf(const DrawList& list, Area shown, Vec2 pixels) const {
    const Region& white = Shared<Atlas>().White();
    // Whether it takes every pixel's centre: the scissor of a clip so rounded takes every pixel too.
    const auto covers = [&](Area inPixels) {
        constexpr float kCentre = 0.5f;
        return inPixels.min.x < kCentre && inPixels.min.y < kCentre && inPixels.max.x > pixels.x - kCentre &&
               inPixels.max.y > pixels.y - kCentre;
    };
    const auto toPixels = [&](Vec2 point) {
        const Vec2 offset = point - shown.min;
        return Vec2{offset.x / shown.Size().x * pixels.x, offset.y / shown.Size().y * pixels.y};
    };
    std::optional<Dimming> found;
    for (auto batch = list.batches.rbegin(); batch != list.batches.rend() && !found; ++batch) {
        const DrawList::State& state = batch->state;
        if (state.stencil != Stencil::Paint || state.maskDepth != 0 || state.page != white.page ||
            !covers({toPixels(state.clip.min), toPixels(state.clip.max)})) {
            continue;
        }
        for (int quad = batch->firstQuad + batch->quadCount - 1; quad >= batch->firstQuad; --quad) {
            const Vertex* const corners = &list.vertices[static_cast<std::size_t>(quad) * 4];
            const Color color = corners[0].color;
            const bool isDimming =
                color.a > 0 && color.a < 1 && std::all_of(corners, corners + 4, [&](const Vertex& corner) {
                    return corner.color == color && corner.hue == 0 && corner.uv == white.uv.min;
                });
            if (isDimming && IsUprightRectangle(corners) && covers(PixelsAround(corners, shown, pixels))) {
                found = Dimming{quad, color};
                break;
            }
        }
    }
    if (!found || found->quad == 0) {
        return std::nullopt;
    }
    // A sprite's mask beneath it may leave marks in the stencil that something over it tests, which the kept picture
    // would not leave.
    for (const DrawList::Batch& batch : list.batches) {
        if (batch.firstQuad > found->quad &&
            (batch.state.stencil == Stencil::PaintMarked || batch.state.stencil == Stencil::PaintUnmarked)) {
            return std::nullopt;
        }
    }
    return found;
}

bool Renderer::KeepBeneath(const DrawList& list, const Dimming& dimming, bool isComparable, Area world, int width,
                           int height) {
    const auto quads = static_cast<std::size_t>(dimming.quad);
    if (isComparable && beneathTarget.width == width && beneathTarget.height == height &&
        beneath.vertices.size() == quads * 4 && SameQuadsBefore(beneath, list, dimming.quad)) {
        return true;
    }
    // What changes on every frame, such as a screen fading in beneath the dimming, is drawn with the rest: drawing it
    // into the picture first would cost one more pass.
    if (!isComparable || !SameQuadsBefore(shown, list, dimming.quad) ||
        ((beneathTarget.width != width || beneathTarget.height != height) &&
         !MakeTarget(beneathTarget, width, height))) {
        beneath.vertices.clear();
        return false;
    }
    beneath.vertices.assign(list.vertices.begin(), list.vertices.begin() + static_cast<std::ptrdiff_t>(quads * 4));
    beneath.paces.assign(list.paces.begin(), list.paces.begin() + static_cast<std::ptrdiff_t>(quads));
    beneath.batches.clear();
    for (const DrawList::Batch& batch : list.batches) {
        if (batch.firstQuad >= dimming.quad) {
            break;
        }
        beneath.batches.push_back(batch);
        beneath.batches.back().quadCount = std::min(batch.quadCount, dimming.quad - batch.firstQuad);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, beneathTarget.frame);
    Draw(beneath, world, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawsInPlace ? 0 : screenTarget.frame);
    return true;
}

void Renderer::DrawDimmedBeneath(const Dimming& dimming) {
    static constexpr std::array<GLfloat, 8> kCorners{-1, -1, 1, -1, -1, 1, 1, 1};
    glUseProgram(dimProgram);
    glUniform4f(glGetUniformLocation(dimProgram, "over"), dimming.color.r, dimming.color.g, dimming.color.b,
                dimming.color.a);
    glBindTexture(GL_TEXTURE_2D, beneathTarget.color);
    DrawCorners(dimProgram, kCorners, GL_TRIANGLE_STRIP, vertexBuffer);
}

std::optional<Renderer::FadedLayer> Renderer::KeepLayer(const DrawList& list, const Dimming* dimming, bool isComparable,
                                                        Area world, int width, int height) {
    const Vec2 pixels{static_cast<float>(width), static_cast<float>(height)};
    std::optional<FadedLayer> found;
    for (const DrawList::Layer& layer : list.layers) {
        const int end = layer.firstQuad + layer.quadCount;
        if (layer.alpha <= 0 || layer.alpha >= 1 || (dimming != nullptr && layer.firstQuad <= dimming->quad) ||
            (found && found->layer.quadCount >= layer.quadCount)) {
            continue;
        }
        // It begins outside masks, and neither marks the stencil for others nor tests the marks of others.
        const bool isApart = std::ranges::none_of(list.batches, [&](const DrawList::Batch& batch) {
            const bool isWithin = batch.firstQuad < end && batch.firstQuad + batch.quadCount > layer.firstQuad;
            return isWithin && (IsMarking(batch.state.stencil) ||
                                (batch.firstQuad <= layer.firstQuad && batch.state.maskDepth != 0));
        });
        if (!isApart) {
            continue;
        }
        Area around = PixelsAround(&list.vertices[static_cast<std::size_t>(layer.firstQuad) * 4], world, pixels);
        for (int quad = layer.firstQuad + 1; quad < end; ++quad) {
            const Area more = PixelsAround(&list.vertices[static_cast<std::size_t>(quad) * 4], world, pixels);
            around = {{std::min(around.min.x, more.min.x), std::min(around.min.y, more.min.y)},
                      {std::max(around.max.x, more.max.x), std::max(around.max.y, more.max.y)}};
        }
        around = {
            {std::clamp(std::floor(around.min.x), 0.0f, pixels.x),
             std::clamp(std::floor(around.min.y), 0.0f, pixels.y)},
            {std::clamp(std::ceil(around.max.x), 0.0f, pixels.x), std::clamp(std::ceil(around.max.y), 0.0f, pixels.y)}};
        if (around.Size().x * around.Size().y >= kLeastLayer * pixels.x * pixels.y) {
            found = FadedLayer{layer, around};
        }
    }
    if (!found) {
        layerSeen.vertices.clear();
        layerKept.vertices.clear();
        return std::nullopt;
    }
    // The layer's quads as a list of their own, unfaded.
    const DrawList::Layer& layer = found->layer;
    DrawList now;
    const auto first = static_cast<std::ptrdiff_t>(layer.firstQuad) * 4;
    now.vertices.assign(list.vertices.begin() + first,
                        list.vertices.begin() + first + static_cast<std::ptrdiff_t>(layer.quadCount) * 4);
    for (Vertex& corner : now.vertices) {
        corner.color = corner.color * (1 / layer.alpha);
    }
    now.paces.assign(static_cast<std::size_t>(layer.quadCount), 0);
    for (const DrawList::Batch& batch : list.batches) {
        const int from = std::max(batch.firstQuad, layer.firstQuad);
        const int to = std::min(batch.firstQuad + batch.quadCount, layer.firstQuad + layer.quadCount);
        if (from < to) {
            now.batches.push_back({batch.state, from - layer.firstQuad, to - from});
        }
    }
    const bool hasTarget = layerTarget.width == width && layerTarget.height == height;
    if (isComparable && hasTarget && IsLayerAlike(layerKept, now)) {
        layerSeen = std::move(now);
        return found;
    }
    // What changes on every frame besides its fade is drawn with the rest: drawing it into the picture first would
    // cost one more pass.
    const bool hasStoodStill = isComparable && IsLayerAlike(layerSeen, now);
    layerSeen = now;
    if (!hasStoodStill || (!hasTarget && !MakeTarget(layerTarget, width, height))) {
        layerKept.vertices.clear();
        return std::nullopt;
    }
    layerKept = std::move(now);
    glBindFramebuffer(GL_FRAMEBUFFER, layerTarget.frame);
    isDrawingLayer = true;
    Draw(layerKept, world, width, height);
    isDrawingLayer = false;
    glBindFramebuffer(GL_FRAMEBUFFER, drawsInPlace ? 0 : screenTarget.frame);
    return found;
}

void Renderer::DrawFadedLayer(const FadedLayer& faded, const Area* within) {
    static constexpr std::array<GLfloat, 8> kCorners{-1, -1, 1, -1, -1, 1, 1, 1};
    Area around = faded.pixels;
    if (within != nullptr) {
        around = {{std::max(around.min.x, within->min.x), std::max(around.min.y, within->min.y)},
                  {std::min(around.max.x, within->max.x), std::min(around.max.y, within->max.y)}};
        if (around.min.x >= around.max.x || around.min.y >= around.max.y) {
            return;
        }
    }
    glScissor(RoundToInt(around.min.x), RoundToInt(around.min.y), RoundToInt(around.Size().x),
              RoundToInt(around.Size().y));
    glUseProgram(fadeProgram);
    glUniform1f(glGetUniformLocation(fadeProgram, "alpha"), faded.layer.alpha);
    glBindTexture(GL_TEXTURE_2D, layerTarget.color);
    DrawCorners(fadeProgram, kCorners, GL_TRIANGLE_STRIP, vertexBuffer, true);
}

void Renderer::WarmProgram(int which) {
    const GLuint frame = drawsInPlace ? 0 : screenTarget.frame;
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glDisable(GL_STENCIL_TEST);
    if (which >= 2 * kVariantsPerTarget) {
        // The dimming over the kept picture beneath it, and the fade of a layer's kept picture, in the window.
        static constexpr std::array<GLfloat, 6> kPoint{};
        const bool isFade = which == 2 * kVariantsPerTarget;
        DrawCorners(isFade ? fadeProgram : dimProgram, kPoint, GL_TRIANGLES, vertexBuffer, isFade);
        return;
    }
    // The kept pictures beneath a dimming and of a fading layer are of another kind of pixels than the window, for
    // which the driver makes variants of its own: they are made ahead too, at the window's size.
    std::vector<GLuint> frames{frame};
    if (which >= kVariantsPerTarget) {
        const int width = RoundToInt(shownSize.x);
        const int height = RoundToInt(shownSize.y);
        frames.clear();
        for (Target* const kept : {&beneathTarget, &layerTarget}) {
            if ((kept->width == width && kept->height == height) || MakeTarget(*kept, width, height)) {
                frames.push_back(kept->frame);
            }
        }
        which -= kVariantsPerTarget;
    }
    // Each way a quad is drawn: by which program, with or without blending, from a page whose sides are powers of two
    // (the shared ones) or not (a large picture's own), and inside masks, where the stencil is tested and written. The
    // driver makes a variant for each.
    struct Variant {
        GLuint program = 0;
        bool blends = false;
        bool isOwnPage = false;
        Stencil stencil = Stencil::Paint;
        int depth = 0;
    };
    const std::array<Variant, kVariantsPerTarget> variants{{
        {tintProgram, false, false},
        {tintProgram, true, false},
        {colorProgram, false, false},
        {colorProgram, true, false},
        {paintProgram, false, false},
        {paintProgram, true, false},
        {tintProgram, false, true},
        {tintProgram, true, true},
        {paintProgram, false, true},
        {paintProgram, true, true},
        {paintProgram, true, false, Stencil::Paint, 1},
        {paintProgram, true, true, Stencil::Paint, 1},
        {paintProgram, true, false, Stencil::PaintMarked, 0},
        {stampProgram, true, false, Stencil::Enter, 0},
        {stampProgram, true, false, Stencil::Leave, 1},
        {stampProgram, true, false, Stencil::Mark, 0},
    }};
    const Variant& variant = variants[static_cast<std::size_t>(which)];
    glUseProgram(variant.program);
    (variant.blends ? glEnable : glDisable)(GL_BLEND);
    SetStencil(variant.stencil, variant.depth);
    if (variant.isOwnPage && ownPageSample == 0) {
        ownPageSample = MakeTexture(kOwnPageSampleSide, kOwnPageSampleSide, true);
    }
    if (variant.isOwnPage || !textures.empty()) {
        glBindTexture(GL_TEXTURE_2D, variant.isOwnPage ? ownPageSample : textures[0]);
    }
    // A single point of a triangle covers no pixel.
    static constexpr std::array<Vertex, 3> kNowhere{};
    glBufferData(GL_ARRAY_BUFFER, sizeof(kNowhere), kNowhere.data(), GL_STREAM_DRAW);
    for (GLuint i = 0; i < kAttributes.size(); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, kAttributes[i].floats, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes the offset as a pointer.
                              reinterpret_cast<const void*>(kAttributes[i].offset));
    }
    for (const GLuint into : frames) {
        glBindFramebuffer(GL_FRAMEBUFFER, into);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(kNowhere.size()));
    }
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

void Renderer::UploadAtlas() {
    auto& atlas = Shared<Atlas>();
    while (textures.size() < atlas.pages.size()) {
        const Atlas::Page& page = atlas.pages[textures.size()];
        textures.push_back(page == Atlas::kSharedPage && spareSharedPage != 0
                               ? std::exchange(spareSharedPage, 0)
                               : MakeTexture(page.width, page.height, true));
    }
    for (auto& [page, x, y, cell, replaces] : atlas.uploads) {
        glBindTexture(GL_TEXTURE_2D, textures[page]);
        for (int level = 0; 1 << level <= Atlas::kCellAlignment; ++level) {
            if (level > 0) {
                cell = cell.Halved();
            }
            glTexSubImage2D(GL_TEXTURE_2D, level, x >> level, y >> level, cell.width, cell.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, cell.bytes.data());
        }
    }
    atlas.uploads.clear();
}

bool Renderer::Apply(const DrawList::State& state, Area shown, Vec2 pixels, const Area* within) {
    const bool paints = state.stencil == Stencil::Paint || state.stencil == Stencil::PaintMarked ||
                        state.stencil == Stencil::PaintUnmarked;
    glUseProgram(paints ? paintProgram : stampProgram);
    glBindTexture(GL_TEXTURE_2D, textures[state.page]);
    SetStencil(state.stencil, state.maskDepth);

    const auto pixel = [&](Vec2 point, int axis) {
        return RoundToInt((point - shown.min)[axis] / shown.Size()[axis] * pixels[axis]);
    };
    int left = pixel(state.clip.min, 0);
    int bottom = pixel(state.clip.min, 1);
    int right = pixel(state.clip.max, 0);
    int top = pixel(state.clip.max, 1);
    if (within != nullptr) {
        left = std::max(left, RoundToInt(within->min.x));
        bottom = std::max(bottom, RoundToInt(within->min.y));
        right = std::min(right, RoundToInt(within->max.x));
        top = std::min(top, RoundToInt(within->max.y));
        if (right <= left || top <= bottom) {
            return false;
        }
    }
    glScissor(left, bottom, std::max(right - left, 0), std::max(top - bottom, 0));
    return true;
}

}  // namespace Engine
