#include "engine/graphics/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <string_view>

#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

using Stencil = DrawList::Stencil;
using Vertex = DrawList::Vertex;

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

// The bias keeps the sharper of two mipmap levels. A hue runs from black through the tint, at mid-grey, to white.
constexpr const char* kPaintShader = R"(
precision highp float;
uniform sampler2D page;
varying vec3 uvAndHue;
varying vec4 tint;
void main() {
    vec4 texel = texture2D(page, uvAndHue.xy, -0.4);
    float grey = texel.a + uvAndHue.z * (2.0 * texel.g - texel.a);
    vec3 hued = tint.rgb * min(grey, 2.0 * texel.a - grey) + tint.a * max(grey - texel.a, 0.0);
    gl_FragColor = vec4(uvAndHue.z == 0.0 ? texel.rgb * tint.rgb : hued, texel.a * tint.a);
})";

constexpr const char* kStampShader = R"(
precision highp float;
uniform sampler2D page;
varying vec3 uvAndHue;
void main() {
    if (texture2D(page, uvAndHue.xy).a < 0.5) discard;
    gl_FragColor = vec4(0.0);
})";

GLuint MakeProgram(const char* fragmentSource) {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, kVertexShader}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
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

Area WorldOfPixels(Area pixels) {
    return {Camera::Main().ScreenToWorld(pixels.min).XY(), Camera::Main().ScreenToWorld(pixels.max).XY()};
}

}  // namespace

Renderer::Renderer() : paintProgram(MakeProgram(kPaintShader)), stampProgram(MakeProgram(kStampShader)) {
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
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteProgram(paintProgram);
    glDeleteProgram(stampProgram);
}

void Renderer::DrawScreen() {
    const Vec2 size = Camera::Main().ScreenSize();
    Draw(Shared<Scene>().Root(), Camera::Main().WorldArea(), WorldOfPixels({{}, size}), RoundToInt(size.x),
         RoundToInt(size.y));
}

Picture Renderer::Capture(const Node& root, Area view, int width, int height) {
    return DrawOffScreen(root, view, view, width, height);
}

Picture Renderer::ReadScreen(Area pixels) {
    return DrawOffScreen(Shared<Scene>().Root(), Camera::Main().WorldArea(), WorldOfPixels(pixels),
                         RoundToInt(pixels.Size().x), RoundToInt(pixels.Size().y));
}

Picture Renderer::DrawOffScreen(const Node& root, Area view, Area shown, int width, int height) {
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

    Draw(root, view, shown, width, height);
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
    const DrawList& list = drawer.Draw(root, view);
    UploadAtlas();

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(kDepthBits | kMarkBit);
    glClearColor(kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const GLuint program : {paintProgram, stampProgram}) {
        glUseProgram(program);
        glUniform4f(glGetUniformLocation(program, "view"), shown.Center().x, shown.Center().y, 2 / shown.Size().x,
                    2 / shown.Size().y);
    }

    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    for (const DrawList::Batch& batch : list.batches) {
        Apply(batch.state, shown, {static_cast<float>(width), static_cast<float>(height)});
        for (GLuint i = 0; i < kAttributes.size(); ++i) {
            const std::size_t offset =
                static_cast<std::size_t>(batch.firstQuad) * 4 * sizeof(Vertex) + kAttributes[i].offset;
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, kAttributes[i].floats, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes the offset as a pointer.
                                  reinterpret_cast<const void*>(offset));
        }
        glDrawElements(GL_TRIANGLES, batch.quadCount * kIndicesPerQuad, GL_UNSIGNED_SHORT, nullptr);
    }
    drawCalls = static_cast<int>(list.batches.size());
}

void Renderer::UploadAtlas() {
    auto& atlas = Shared<Atlas>();
    while (textures.size() < atlas.pages.size()) {
        textures.push_back(MakeTexture(atlas.pages[textures.size()].width, atlas.pages[textures.size()].height, true));
    }
    for (auto& [page, x, y, cell] : atlas.uploads) {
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

void Renderer::Apply(const DrawList::State& state, Area shown, Vec2 pixels) {
    const bool paints = state.stencil == Stencil::Paint || state.stencil == Stencil::PaintMarked ||
                        state.stencil == Stencil::PaintUnmarked;
    glUseProgram(paints ? paintProgram : stampProgram);
    glBindTexture(GL_TEXTURE_2D, textures[state.page]);
    SetStencil(state.stencil, state.maskDepth);

    const auto pixel = [&](Vec2 point, int axis) {
        return RoundToInt((point - shown.min)[axis] / shown.Size()[axis] * pixels[axis]);
    };
    const int left = pixel(state.clip.min, 0);
    const int bottom = pixel(state.clip.min, 1);
    glScissor(left, bottom, std::max(pixel(state.clip.max, 0) - left, 0),
              std::max(pixel(state.clip.max, 1) - bottom, 0));
}

}  // namespace Engine
