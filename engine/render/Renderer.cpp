/*
 * Draws a world's frames with OpenGL, into an SDL window or an offscreen framebuffer. Install
 * creates the context, programs and shared buffers, then adds a Render hook; on a drawn frame the
 * hook calls RenderFrame, which clears, draws the scene (opaque groups, then transparent things),
 * lays the UI list over it and swaps. Meshes, textures and particle systems keep their own GPU
 * handles, tagged with a context generation so that a handle from another context is forgotten
 * instead of used. When no context could be made the object still exists, and its drawing methods
 * return at once.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/GL.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

namespace {

// Lighting (flat faces: one normal per face) and linear fog (linear in view depth) are
// exact per vertex, so the fragment shader only samples, multiplies and adds.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;  // per instance (locations 4 to 7)
uniform mat4 uView;
uniform mat4 uProj;
uniform vec4 uBend;   // vertical bend, horizontal bend, vertical bias, horizontal bias
uniform float uBendScale;
uniform vec4 uUvST;   // scale xy, offset zw
uniform vec4 uColor;
uniform int uLit;
uniform vec4 uFog;    // on, start, end, unused
uniform vec3 uFogColor;  // black for additive materials: they fade out into the fog
out vec2 vUv;
out vec4 vColor;
#ifdef TEXTURED
out vec3 vFogAdd;  // fragment = texture * vColor + vFogAdd
#endif
void main() {
  vec4 view = uView * (aModel * vec4(aPos, 1.0));
  float d = -view.z;
  float dv = max(0.0, d - uBend.z);
  float dh = max(0.0, d - uBend.w);
  view.y += uBend.x * uBendScale * dv * dv;
  view.x += uBend.y * uBendScale * dh * dh;
  gl_Position = uProj * view;
  vUv = aUv * uUvST.xy + uUvST.zw;
  vec4 c = aColor * uColor;
  if (uLit != 0) {
    float l = max(dot(normalize(mat3(aModel) * aNormal), normalize(vec3(0.3, 0.8, -0.5))), 0.0);
    c.rgb *= 0.55 + 0.45 * l;
  }
  float fog = uFog.x > 0.5 ? clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0) : 1.0;
  // mix(fogColour, texel * colour, fog) = texel * (colour * fog) + fogColour * (1 - fog)
#ifdef TEXTURED
  vColor = vec4(c.rgb * fog, c.a);
  vFogAdd = uFogColor * (1.0 - fog);
#else
  vColor = vec4(mix(uFogColor, c.rgb, fog), c.a);
#endif
}
)";

// One sample and one multiply-add per fragment at most: colour and fog come from the vertices.
const char* kSceneFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef TEXTURED
in vec3 vFogAdd;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 c = texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
  fragColor = vec4(c.rgb + vFogAdd, c.a);
#else
  fragColor = vColor;
#endif
}
)";

// Positions arrive in UI units with the origin at the centre of the surface; uScale alone takes
// them to clip space, so there is no offset to add.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos * uScale, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// uAdd is added after the multiplication and to the colour only, so it brightens without touching
// alpha. Unlike the scene shader this one does not flip v: v 0 is the first uploaded row, the top
// of the image.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uAdd;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor + vec4(uAdd, 0.0); }
)";

// GLSL wants the version line before anything else, so the parts go version, defines, body. A
// failed compile is logged and the shader is returned all the same; the failure then shows again
// when Link links it.
GLuint Compile(GLenum type, const char* body, const char* defines) {
  const GLuint s = glCreateShader(type);
  const char* parts[3] = {kGlslVersion, defines, body};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("renderer: shader did not compile: ") + log);
  }
  return s;
}

// Builds a program from both stages with the same defines. The program id comes back even when
// linking failed, so the log is the only sign of it.
GLuint Link(const char* vs, const char* fs, const char* defines = "") {
  const GLuint p = glCreateProgram();
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, defines), f = Compile(GL_FRAGMENT_SHADER, fs, defines);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked by this call; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("renderer: shader did not link: ") + log);
  }
  return p;
}

// Describes MeshVertex to the bound vertex array, at the locations the scene shader declares. The
// vertex array and the vertex buffer must both be bound first, because glVertexAttribPointer
// records whichever GL_ARRAY_BUFFER is bound at the time.
void SetupMeshAttributes() {
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, color));
}

// The per-instance model matrix at `offset` bytes into the bound instance buffer.
void PointInstances(size_t offset) {
  // A mat4 attribute takes four consecutive locations, one per column, so column c sits at
  // location 4 + c and 16 * c bytes into its matrix.
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(GLuint(4 + c));
    glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                          (void*)(offset + size_t(c) * sizeof(Vector4)));
    // Divisor 1 moves on to the next matrix once per instance instead of once per vertex.
    glVertexAttribDivisor(GLuint(4 + c), 1);
  }
}

// One variant of the scene shader (with or without a texture to sample).
struct SceneProgram {
  GLuint id = 0;
  GLint view, proj, bend, bendScale, uvST, tex, color, lit, fog, fogColor;

  // A uniform the variant does not have, such as uTex without TEXTURED, gets location -1, and GL
  // ignores a write to that location. That lets SetFrame and WarmUp treat both variants alike.
  void Make(const char* defines) {
    id = Link(kSceneVertex, kSceneFragment, defines);
    auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
    view = loc("uView");
    proj = loc("uProj");
    bend = loc("uBend");
    bendScale = loc("uBendScale");
    uvST = loc("uUvST");
    tex = loc("uTex");
    color = loc("uColor");
    lit = loc("uLit");
    fog = loc("uFog");
    fogColor = loc("uFogColor");
  }
  // The per-frame values: camera, bend, fog.
  void SetFrame(const Matrix4& v, const Matrix4& p) const;
};

// One entry of the back-to-front pass. Either mesh or particles is set, never both; instance has a
// meaning only for a mesh and is filled in after sorting.
struct Transparent {
  float depth;
  int queue;
  MeshRenderer* mesh;
  ParticleSystem* particles;
  uint32_t instance;  // of a mesh, in the instance buffer
};

// One opaque renderer with its sort keys copied out, so that the sort does not follow pointers
// back to the component.
struct Opaque {
  const Material* material;
  const Mesh* mesh;
  float depth;
  MeshRenderer* renderer;
};

}  // namespace

// Leaves this program bound, which Scene relies on when it sets `current` afterwards. Uniforms
// belong to a program, so each variant needs its own call every scene. The matrices are
// column-major already, hence GL_FALSE for transpose.
void SceneProgram::SetFrame(const Matrix4& v, const Matrix4& p) const {
  glUseProgram(id);
  glUniformMatrix4fv(view, 1, GL_FALSE, &v[0][0]);
  glUniformMatrix4fv(proj, 1, GL_FALSE, &p[0][0]);
  const CurvedTrack& track = CurvedTrack::Current();
  const RenderSettings& settings = RenderSettings::Current();
  glUniform4f(bend, track.verticalBend, track.horizontalBend, track.verticalBias, track.horizontalBias);
  glUniform1f(bendScale, track.scale);
  glUniform4f(fog, settings.fog ? 1.0f : 0.0f, settings.fogStartDistance, settings.fogEndDistance, 0.0f);
  glUniform1i(tex, 0);
}

// Context generations are unique in the process, not per world: a mesh or texture shared by
// two worlds' renderers is then uploaded again by each rather than drawn with a foreign handle.
static uint64_t contextGenerations = 0;

// Everything the renderer owns: window, context, GL objects and the scratch vectors, which are
// members so that their memory is reused from frame to frame. A non-null context means that
// drawing is possible, and a non-zero fbo means that it goes offscreen.
struct Renderer::Impl {
  RendererOptions options;
  World* world = nullptr;
  int hook = 0;
  // The generation of this renderer's live context (0: none).
  uint64_t contextGeneration = 0;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoInit = false;
  bool fullscreen = false;
  int width = 0, height = 0;
  // Offscreen framebuffer.
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  SceneProgram textured, plain;
  // The scene variant ApplyMaterial bound last, so that it can skip a needless glUseProgram. It is
  // not updated when the UI program is bound; Scene sets it afresh before it draws.
  const SceneProgram* current = nullptr;
  GLuint uiProgram = 0;
  GLint uiScale = -1, uiTex = -1, uiAdd = -1;
  GLuint whiteTexture = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint instanceVbo = 0;
  std::vector<Opaque> opaque;
  // A run of equal material and mesh in the sorted opaque list. `first` indexes both that list and
  // the instance buffer.
  struct Group {
    uint32_t first, count;
    float nearest;
  };
  std::vector<Group> groups;
  std::vector<Matrix4> instances;
  RenderStats stats;
  bool uiListRefused = false;  // the error is logged once per run of bad lists
  std::string shotPath;
  int shotFrame = -1;
  bool drawEveryFrame = true;
  // A one-time request to draw, used up by the next frame the hook draws; it matters only while
  // drawEveryFrame is off.
  bool drawNext = false;
  ScreenshotState shotState = ScreenshotState::None;
  bool vsync = false;  // the swap interval in effect is 1
  bool swapDeferred = false;
  std::vector<Transparent> transparent;
  std::vector<MeshVertex> particleVerts;
  // The last opaque quad over the whole surface is drawn once into coverTex (the surface's
  // size) and copied from it while it stays the same: same picture (serial and version),
  // corners, texture coordinates, colours, added colour and surface size. A copy of the
  // pixels costs far less than drawing a magnified, tinted picture again.
  GLuint coverFbo = 0, coverTex = 0;
  int coverW = 0, coverH = 0;
  // The bytes that describe the picture now in coverTex; empty when it holds nothing usable. The
  // scratch vector receives the key of the current frame for comparison.
  std::vector<uint8_t> coverKey, coverKeyScratch;
  // The fence after the last frame handed to the driver: before the next frame is handed
  // over, the one before it must have been drawn, so at most one frame waits in the driver.
  GLsync lastFrameFence = nullptr;

  bool ok() const { return context != nullptr; }

  // Returns false at the first step that fails and leaves the earlier ones in place, so the caller
  // must run Destroy afterwards, as Install does. Headless takes that path too, without logging.
  bool Create() {
    if (options.mode == RenderMode::Headless) return false;
    // Offscreen asks SDL for its offscreen driver for this start-up only.
    const bool forceOffscreen = options.mode == RenderMode::Offscreen && !SDL_getenv("SDL_VIDEODRIVER");
    // Not done when SDL_VIDEODRIVER is set, so a driver chosen through the environment stands.
    if (forceOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (forceOffscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (init != 0) {
      Log::Error(std::string("renderer: no video: ") + SDL_GetError());
      return false;
    }
    // Set only after success, because Destroy answers it with exactly one SDL_QuitSubSystem.
    videoInit = true;
#ifdef SB_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL reads these attributes when it creates the window and the context, so all of them have
    // to be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const bool offscreen = options.mode == RenderMode::Offscreen;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (offscreen)
      flags |= SDL_WINDOW_HIDDEN;
    else
      flags |= SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const int w = std::max(1, options.width), h = std::max(1, options.height);
    // Offscreen the window is hidden and serves only to carry a context, so 16 x 16 will do; the
    // requested w x h goes to the framebuffer made further down.
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, offscreen ? 16 : w,
                              offscreen ? 16 : h, flags);
    if (!window) {
      Log::Error(std::string("renderer: no window: ") + SDL_GetError());
      return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
      Log::Error(std::string("renderer: no GL context: ") + SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Incremented before use, so the first generation is 1 and 0 keeps its meaning of no context.
    contextGeneration = ++contextGenerations;
    if (!offscreen) {
      if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Info(std::string("renderer: no vsync: ") + SDL_GetError());
      // Read back instead of assumed, since a driver may refuse or override the requested
      // interval.
      vsync = SDL_GL_GetSwapInterval() == 1;
    }
    fullscreen = options.fullscreen && !offscreen;
    Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // WarmUp draws into this framebuffer with the programs from MakeResources, so both must come
    // before it.
    if (offscreen) MakeFramebuffer(w, h);
    MakeResources();
    WarmUp();
    return true;
  }

  // Draws one pixel with every program in every state a frame uses (blend modes, depth
  // writes, sampler modes, instanced and plain vertices, scissored UI), then clears it. A
  // driver that compiles its shader variants on first use does it here, at start-up, not in
  // the first frame of a scene.
  void WarmUp() {
    // With no offscreen framebuffer fbo is 0, which names the window's own.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, 1, 1);
    // One oversized triangle: with identity matrices the corners (-1,-1), (3,-1) and (-1,3)
    // enclose the whole clip square, so the single pixel of the viewport is covered.
    const MeshVertex tri[3] = {{{-1, -1, 0}, {0, 0, -1}, {0, 0}, Color::white()},
                               {{3, -1, 0}, {0, 0, -1}, {2, 0}, Color::white()},
                               {{-1, 3, 0}, {0, 0, -1}, {0, 2}, Color::white()}};
    const uint32_t idx[3] = {0, 1, 2};
    const Matrix4 identity(1.0f);
    GLuint vao = 0, vbo = 0, ibo = 0, tex = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
    SetupMeshAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STREAM_DRAW);
    PointInstances(0);
    const uint8_t px[16] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // The loops make 2 programs * 2 lit * 2 filters * 2 wraps * 3 blend kinds * 2 depth-test
    // states = 96 combinations, each drawn instanced and plain, so 192 small draws. A new state in
    // ApplyMaterial needs a place here too, or its first use may stall a frame.
    for (const SceneProgram* prog : {&plain, &textured}) {
      glUseProgram(prog->id);
      prog->SetFrame(identity, identity);
      glUniform4f(prog->color, 1, 1, 1, 1);
      glUniform4f(prog->uvST, 1, 1, 0, 0);
      glUniform1i(prog->tex, 0);
      for (int lit = 0; lit < 2; ++lit) {
        glUniform1i(prog->lit, lit);
        for (const GLint filter : {GL_LINEAR, GL_NEAREST})
          for (const GLint wrap : {GL_CLAMP_TO_EDGE, GL_REPEAT}) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            for (int kind = 0; kind < 3; ++kind) {
              if (kind == 0) {
                glDisable(GL_BLEND);
              } else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, kind == 1 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
              }
              glDepthMask(kind == 0 ? GL_TRUE : GL_FALSE);
              for (int overlay = 0; overlay < 2; ++overlay) {
                if (overlay)
                  glDisable(GL_DEPTH_TEST);
                else
                  glEnable(GL_DEPTH_TEST);
                glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
                // Particles: the same vertices with a constant model matrix.
                for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(GLuint(4 + c));
                // With its array disabled an attribute takes one constant value for all vertices,
                // which is how DrawParticles supplies the model matrix.
                for (int c = 0; c < 4; ++c) glVertexAttrib4fv(GLuint(4 + c), &identity[c][0]);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                // Switches the instance arrays on again for the next round; it needs instanceVbo
                // still bound to GL_ARRAY_BUFFER, so nothing in these loops may bind another
                // buffer there.
                PointInstances(0);
              }
            }
          }
      }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    // The UI pass: alpha blending, with and without a clip.
    glUseProgram(uiProgram);
    glUniform2f(uiScale, 1.0f, 1.0f);
    glUniform1i(uiTex, 0);
    glUniform3f(uiAdd, 0, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const UIVertex quad[3] = {};
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
    for (const GLint filter : {GL_LINEAR, GL_NEAREST}) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      for (int clip = 0; clip < 2; ++clip) {
        if (clip) {
          glEnable(GL_SCISSOR_TEST);
          glScissor(0, 0, 1, 1);
        }
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        if (!clip) {  // an opaque quad over the whole surface
          glDisable(GL_BLEND);
          glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
          glEnable(GL_BLEND);
        }
        glDisable(GL_SCISSOR_TEST);
      }
    }
    glDisable(GL_BLEND);
    // The copy of a cached background: from a texture's framebuffer to the surface.
    GLuint copyFbo = 0;
    glGenFramebuffers(1, &copyFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDeleteFramebuffers(1, &copyFbo);
    glBindVertexArray(0);
    glUseProgram(0);
    // No program is bound any more, so the remembered one must go too.
    current = nullptr;
    glDeleteTextures(1, &tex);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Blocks until the driver has done all of the above; otherwise the cost could still fall into
    // the first real frame.
    glFinish();
  }

  // The first call creates the objects; a later one, from SetSize, only gives the same
  // renderbuffers new storage. The previous contents are lost, so the surface must be drawn again
  // before it is read.
  void MakeFramebuffer(int w, int h) {
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &colorRb);
      glGenRenderbuffers(1, &depthRb);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("renderer: offscreen framebuffer incomplete");
    width = w;
    height = h;
  }

  void MakeResources() {
    textured.Make("#define TEXTURED 1\n");
    plain.Make("");
    uiProgram = Link(kUiVertex, kUiFragment);
    uiScale = glGetUniformLocation(uiProgram, "uScale");
    uiTex = glGetUniformLocation(uiProgram, "uTex");
    uiAdd = glGetUniformLocation(uiProgram, "uAdd");

    // Bound in place of a missing or empty texture. Multiplying by white leaves the vertex colour
    // as it is, so untextured UI needs no shader of its own.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this line the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The element buffer binding is part of the vertex array, so it is made while uiVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UIVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UIVertex, u));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(UIVertex, r));
    glBindVertexArray(0);
  }

  // Works from whatever exists, so it also clears up after a start-up that stopped halfway, and a
  // second call finds nothing to do. The order is fixed: GL objects while the context is current,
  // then the context, the window and last the video subsystem.
  void Destroy() {
    if (context) {
      SDL_GL_MakeCurrent(window, context);
      // While the world lives its garbage is deleted; after it, the context's end frees all.
      if (World::CurrentOrNull() == world) CollectGarbage();
      GLuint programs[3] = {textured.id, plain.id, uiProgram};
      for (GLuint p : programs)
        if (p) glDeleteProgram(p);
      if (whiteTexture) glDeleteTextures(1, &whiteTexture);
      if (lastFrameFence) glDeleteSync(lastFrameFence);
      lastFrameFence = nullptr;
      if (uiVao) glDeleteVertexArrays(1, &uiVao);
      GLuint bufs[3] = {uiVbo, uiIbo, instanceVbo};
      glDeleteBuffers(3, bufs);
      if (coverFbo) glDeleteFramebuffers(1, &coverFbo);
      if (coverTex) glDeleteTextures(1, &coverTex);
      // The handles go back to 0 and the key is emptied together, as a key without its texture
      // would claim a picture that is gone.
      coverFbo = coverTex = 0;
      coverKey.clear();
      if (fbo) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colorRb);
        glDeleteRenderbuffers(1, &depthRb);
      }
      SDL_GL_DeleteContext(context);
      context = nullptr;
      contextGeneration = 0;
    }
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit = false;
  }

  // Must run with this renderer's context current. Entries of other generations are dropped
  // without a GL call, because the same number may name a living object in this context.
  void CollectGarbage() {
    GpuGarbage* garbage = GpuGarbage::Current();
    if (!garbage) return;
    for (const GpuGarbage::Entry& e : garbage->entries) {
      if (e.context != contextGeneration) continue;  // its context is gone, and the handle with it
      switch (e.kind) {
        case GpuGarbage::Kind::VertexArray:
          glDeleteVertexArrays(1, &e.handle);
          break;
        case GpuGarbage::Kind::Buffer:
          glDeleteBuffers(1, &e.handle);
          break;
        case GpuGarbage::Kind::Texture:
          glDeleteTextures(1, &e.handle);
          break;
      }
    }
    garbage->entries.clear();
  }

  // A software or tiled driver queues whole frames (with every triangle binned) while the
  // game builds the next; unbounded, a slow frame of the driver lets that queue and its
  // memory grow. Waits until the previous frame is drawn, then fences this one.
  void LimitFramesInFlight() {
    if (lastFrameFence) {
      // The timeout is in nanoseconds: 1000 * 1000 * 1000 is one second. After that the frame goes
      // on regardless, so a stuck driver slows the program instead of hanging it. The flush bit
      // sends the fence off first; an unsent fence could never signal.
      glClientWaitSync(lastFrameFence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000) * 1000 * 1000);
      glDeleteSync(lastFrameFence);
    }
    lastFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }

  void UpdateSize() {
    // An offscreen surface changes size only through SetSize.
    if (fbo) return;
    int w = 0, h = 0;
    // Asks for pixels, not window units, which differ on high-density displays. At least 1 is
    // kept, since the UI scale divides by both sizes.
    SDL_GL_GetDrawableSize(window, &w, &h);
    width = std::max(1, w);
    height = std::max(1, h);
  }

  // Leaves the texture bound to the active unit, uploading it first when it is new to this context
  // or its version has changed. The return value is the handle bound, the white one for a null or
  // empty texture.
  GLuint Bind(Texture* t) {
    if (!t || t->empty()) {
      glBindTexture(GL_TEXTURE_2D, whiteTexture);
      return whiteTexture;
    }
    if (t->gpuContext != contextGeneration) {
      // Forgotten, not deleted: the number belongs to another context, and deleting it here could
      // hit an unrelated texture.
      t->gpuHandle = 0;
      t->gpuContext = contextGeneration;
    }
    if (!t->gpuHandle) {
      glGenTextures(1, &t->gpuHandle);
      // A version recorded for an earlier handle must not pass for the contents of this one.
      t->gpuVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
    if (t->gpuVersion != t->version()) {
      const Image& img = t->image();
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
      t->gpuOpaque = true;
      // Looks at every fourth byte from index 3, the alphas, and stops at the first that is not
      // 255. CoversSurface reads the result to decide whether anything beneath can show. The
      // pixels are needed for this, so it comes before ReleasePixels.
      for (size_t i = 3; i < img.rgba.size() && t->gpuOpaque; i += 4) t->gpuOpaque = img.rgba[i] == 255;
      // Filter and wrap are applied only along with an upload; changing them on a texture already
      // uploaded shows after its next version change.
      const GLint filter = t->linearFilter ? GL_LINEAR : GL_NEAREST;
      const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      t->gpuVersion = t->version();
      t->ReleasePixels();  // the driver holds its own copy now
    }
    return t->gpuHandle;
  }

  // Brings the mesh's GPU copy up to date. When it already is, nothing gets bound, so the caller
  // must bind the vertex array itself.
  void Upload(Mesh& m) {
    if (m.gpuContext != contextGeneration) {
      m.gpuVao = m.gpuVbo = m.gpuIbo = 0;
      m.gpuContext = contextGeneration;
    }
    if (m.gpuVao && m.gpuVersion == m.version()) return;
    if (!m.gpuVao) {
      glGenVertexArrays(1, &m.gpuVao);
      glGenBuffers(1, &m.gpuVbo);
      glGenBuffers(1, &m.gpuIbo);
      glBindVertexArray(m.gpuVao);
      glBindBuffer(GL_ARRAY_BUFFER, m.gpuVbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpuIbo);
      SetupMeshAttributes();
    } else {
      // Binding the vertex array brings back its element buffer but not GL_ARRAY_BUFFER, which is
      // global state and has to be bound by hand before glBufferData.
      glBindVertexArray(m.gpuVao);
      glBindBuffer(GL_ARRAY_BUFFER, m.gpuVbo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    m.gpuVersion = m.version();
  }

  // Sets every piece of state that a material can change, including switching things off, so that
  // nothing carries over from the material before. A property added to Material that affects
  // drawing needs both its on and its off case here.
  void ApplyMaterial(const Material& mat) {
    Texture* tex = mat.mainTexture().get();
    const SceneProgram& prog = tex && !tex->empty() ? textured : plain;
    if (current != &prog) {
      glUseProgram(prog.id);
      current = &prog;
    }
    const Color c = mat.CombinedColor();
    glUniform4f(prog.color, c.r, c.g, c.b, c.a);
    const Vector2 s = mat.mainTextureScale(), o = mat.mainTextureOffset();
    glUniform4f(prog.uvST, s.x, s.y, o.x, o.y);
    glUniform1i(prog.lit, mat.lit ? 1 : 0);
    // An additive material adds to what is behind it, so fading towards the fog colour would add
    // fog twice; towards black its contribution shrinks to nothing.
    const Color fogTarget = mat.kind == MaterialKind::Additive ? Color::black() : RenderSettings::Current().fogColor;
    glUniform3f(prog.fogColor, fogTarget.r, fogTarget.g, fogTarget.b);
    if (&prog == &textured) Bind(tex);
    if (mat.cullBack) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    if (mat.overlay) {
      // With the depth test off GL writes no depth either, so an overlay never hides what is drawn
      // after it, even when its kind is Opaque.
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
    }
    switch (mat.kind) {
      case MaterialKind::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
      case MaterialKind::AlphaBlend:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Still tested against the depth of opaque things but not written, so one transparent
        // surface does not cut away another.
        glDepthMask(GL_FALSE);
        break;
      case MaterialKind::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
  }

  // Draws `count` instances of the renderer's mesh whose matrices start at `first` in the
  // instance buffer.
  void DrawMesh(MeshRenderer& r, uint32_t first, uint32_t count, const Material*& lastMaterial) {
    // Requires a mesh and a material, which Scene has checked. lastMaterial is compared by address
    // and updated here, so a run of draws with one material sets its state once.
    Mesh& mesh = *r.mesh;
    Upload(mesh);
    if (r.sharedMaterial.get() != lastMaterial) {
      ApplyMaterial(*r.sharedMaterial);
      lastMaterial = r.sharedMaterial.get();
    }
    glBindVertexArray(mesh.gpuVao);
    // Upload may have left the mesh's vertex buffer bound, and PointInstances records whatever is
    // bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // OpenGL 3.3 and ES 3.0 have no draw call with a first instance, so the start goes into the
    // attribute pointers instead: for first = 5 the offset is 5 * 64 = 320 bytes. That is why they
    // are set again for each draw.
    PointInstances(size_t(first) * sizeof(Matrix4));
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats.sceneDrawCalls;
  }

  // `right` and `up` are the camera's unit axes in world space. Each particle becomes a quad
  // spanned by them, so it faces the camera from any side.
  void DrawParticles(ParticleSystem& ps, const Vector3& right, const Vector3& up) {
    if (ps.particleCount() == 0 || !ps.material) return;
    particleVerts.clear();
    particleVerts.reserve(size_t(ps.particleCount()) * 6);
    for (const ParticleSystem::Particle& p : ps.particles()) {
      // Half the size, as the corners lie on both sides of the centre: size 0.3 gives offsets of
      // -0.15 and +0.15.
      const float s = ps.SizeOf(p) * 0.5f;
      const Color c = ps.ColorOf(p);
      const Vector3 r = right * s, u = up * s;
      const MeshVertex a{p.position - r - u, {0, 0, -1}, {0, 0}, c};
      const MeshVertex b{p.position + r - u, {0, 0, -1}, {1, 0}, c};
      const MeshVertex cc{p.position + r + u, {0, 0, -1}, {1, 1}, c};
      const MeshVertex d{p.position - r + u, {0, 0, -1}, {0, 1}, c};
      // Two triangles, a-b-cc and a-cc-d, sharing the diagonal; six vertices each, which is what
      // the reserve above counts on.
      particleVerts.insert(particleVerts.end(), {a, b, cc, a, cc, d});
    }
    if (ps.gpuContext != contextGeneration) {
      ps.gpuVao = ps.gpuVbo = 0;
      ps.gpuContext = contextGeneration;
    }
    if (!ps.gpuVao) {
      glGenVertexArrays(1, &ps.gpuVao);
      glGenBuffers(1, &ps.gpuVbo);
      glBindVertexArray(ps.gpuVao);
      glBindBuffer(GL_ARRAY_BUFFER, ps.gpuVbo);
      SetupMeshAttributes();
    }
    glBindVertexArray(ps.gpuVao);
    glBindBuffer(GL_ARRAY_BUFFER, ps.gpuVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVerts.size() * sizeof(MeshVertex)), particleVerts.data(),
                 GL_STREAM_DRAW);
    ApplyMaterial(*ps.material);
    // No instance array on this VAO: the model matrix is the constant identity.
    for (int c = 0; c < 4; ++c) {
      // Column c of the identity. The corner positions are in world space already, so the model
      // matrix must change nothing. These constants are context state, not part of the vertex
      // array, so they are set for each draw.
      Vector4 col(0.0f);
      col[c] = 1.0f;
      glVertexAttrib4fv(GLuint(4 + c), &col[0]);
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleVerts.size()));
    ++stats.sceneDrawCalls;
    stats.particles += ps.particleCount();
  }

  void Scene(Camera& cam) {
    // Set before the matrices are asked for, because aspect() is worked out from these two.
    cam.pixelWidth = width;
    cam.pixelHeight = height;
    const Matrix4 view = cam.ViewMatrix(), proj = cam.ProjectionMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    textured.SetFrame(view, proj);
    plain.SetFrame(view, proj);
    // The SetFrame calls above bind their programs, and plain came last.
    current = &plain;
    glActiveTexture(GL_TEXTURE0);

    // Opaque meshes grouped by material and mesh (one instanced draw per group), nearest
    // first within a group; transparent ones and particles sorted back to front.
    transparent.clear();
    opaque.clear();
    instances.clear();
    for (MeshRenderer* r : MeshRenderer::all()) {
      if (!r->mesh || !r->sharedMaterial || r->mesh->indices.empty()) continue;
      if (r->sharedMaterial->transparent()) {
        const Vector3 centre = r->transform().TransformPoint(r->mesh->BoundsCenter());
        // The view looks along -z, so the sign is turned: a point at view z -12 has depth 12. The
        // track's bend moves only x and y, so it does not alter this order. Transparent meshes
        // sort by the centre of their bounds, opaque ones by the object's position.
        const float depth = -(view * Vector4(centre, 1.0f)).z;
        transparent.push_back({depth, r->sharedMaterial->renderQueue, r, nullptr, 0});
        continue;
      }
      const float depth = -(view * Vector4(r->transform().position(), 1.0f)).z;
      opaque.push_back({r->sharedMaterial.get(), r->mesh.get(), depth, r});
    }
    for (ParticleSystem* ps : ParticleSystem::all()) {
      if (ps->particleCount() == 0 || !ps->material) continue;
      const float depth = -(view * Vector4(ps->transform().position(), 1.0f)).z;
      transparent.push_back({depth, ps->material->renderQueue, nullptr, ps, 0});
    }
    // Comparing addresses gives no meaningful order; it only brings equal materials and meshes
    // together. With depth as the last key, the first entry of each group is its nearest, which
    // the grouping below uses.
    std::sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
      if (a.material != b.material) return a.material < b.material;
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      return a.depth < b.depth;
    });
    // The queue decides first and depth only within a queue: entries (queue 0, depth 10), (0, 30)
    // and (-1, 5) come out as (-1, 5), (0, 30), (0, 10). The sort is stable, so equal entries keep
    // the order they were collected in and do not flicker between frames.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      return a.depth > b.depth;
    });
    // Additive meshes write no depth and add what they draw, so the order within a run of
    // them does not change the picture: each run is grouped by material and mesh, and each
    // group becomes one instanced draw (as do neighbours of any other kind that share both).
    auto additive = [](const Transparent& t) {
      return t.mesh && t.mesh->sharedMaterial->kind == MaterialKind::Additive;
    };
    for (size_t i = 0; i < transparent.size();) {
      size_t j = i;
      while (j < transparent.size() && additive(transparent[j])) ++j;
      if (j > i + 1)
        std::stable_sort(transparent.begin() + ptrdiff_t(i), transparent.begin() + ptrdiff_t(j),
                         [](const Transparent& a, const Transparent& b) {
                           const Material *ma = a.mesh->sharedMaterial.get(), *mb = b.mesh->sharedMaterial.get();
                           if (ma != mb) return ma < mb;
                           return a.mesh->mesh.get() < b.mesh->mesh.get();
                         });
      // When entry i is not additive j stays at i, so the max is what moves the loop on. For
      // additive, additive, blended, additive, i goes 0, 2, 3, 4, and only the first two are
      // regrouped.
      i = std::max(j, i + 1);
    }
    // Must follow the sorts. Opaque matrices go in first and in list order, so entry k of `opaque`
    // is instance k, and a group's `first` serves for both. Transparent meshes come behind them
    // and remember their own index.
    for (const Opaque& o : opaque) instances.push_back(o.renderer->transform().LocalToWorldMatrix());
    for (Transparent& t : transparent) {
      if (!t.mesh) continue;
      t.instance = uint32_t(instances.size());
      instances.push_back(t.mesh->transform().LocalToWorldMatrix());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Matrix4)), instances.data(), GL_STREAM_DRAW);
    // Groups nearest first, so that the depth test spares the shading of what is hidden.
    groups.clear();
    // Three entries with the pairs A, A, B give the groups {0, 2} and {2, 1}, each with the depth
    // of its first entry.
    for (size_t i = 0; i < opaque.size();) {
      size_t j = i + 1;
      while (j < opaque.size() && opaque[j].material == opaque[i].material && opaque[j].mesh == opaque[i].mesh) ++j;
      groups.push_back({uint32_t(i), uint32_t(j - i), opaque[i].depth});
      i = j;
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
    const Material* last = nullptr;
    for (const Group& g : groups) DrawMesh(*opaque[g.first].renderer, g.first, g.count, last);
    // The camera's right and up in world space, for camera-facing particles.
    const Matrix4 inv = glm::inverse(view);
    // The first two columns of the inverse view matrix are the camera's x and y axes in the world;
    // normalising removes any scale.
    const Vector3 right = glm::normalize(Vector3(inv[0])), up = glm::normalize(Vector3(inv[1]));
    for (size_t i = 0; i < transparent.size();) {
      const Transparent& t = transparent[i];
      if (!t.mesh) {
        DrawParticles(*t.particles, right, up);
        // DrawParticles applies its own material without recording it, so the next mesh must apply
        // its material again even if it is the one drawn before the particles.
        last = nullptr;
        ++i;
        continue;
      }
      // Neighbours with the same material and mesh have neighbouring instances.
      size_t j = i + 1;
      // Particles have no instance, but they also end the run here, so the j - i entries always
      // have consecutive matrices starting at t.instance.
      while (j < transparent.size() && transparent[j].mesh &&
             transparent[j].mesh->sharedMaterial == t.mesh->sharedMaterial && transparent[j].mesh->mesh == t.mesh->mesh)
        ++j;
      DrawMesh(*t.mesh, t.instance, uint32_t(j - i), last);
      i = j;
    }
    // Transparent materials switch depth writing off, and clearing the depth buffer obeys that
    // mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
  }

  // True when `c` is one axis-aligned quad of an opaque texture, every vertex at alpha 255,
  // covering the whole surface at `scale`: nothing drawn before it can show.
  bool CoversSurface(const UIDrawList& list, const UIDrawCommand& c, float scale) {
    if (c.indexCount != 6 || !c.texture || c.texture->empty()) return false;
    // Widened to size_t so that a firstIndex near the 32-bit limit cannot wrap round and pass.
    if (size_t(c.firstIndex) + 6 > list.indices.size()) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t k = c.firstIndex; k < c.firstIndex + 6; ++k) {
      const UIVertex& v = list.vertices[list.indices[k]];
      // One translucent corner is enough to let something beneath show through.
      if (v.a != 255) return false;
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    // The two triangles fill their bounding box exactly (no gap, no slant, no fold).
    double area = 0;
    for (uint32_t k = c.firstIndex; k < c.firstIndex + 6; k += 3) {
      const UIVertex &a = list.vertices[list.indices[k]], &b = list.vertices[list.indices[k + 1]],
                     &d = list.vertices[list.indices[k + 2]];
      for (const UIVertex* v : {&a, &b, &d})
        if ((v->x != x0 && v->x != x1) || (v->y != y0 && v->y != y1)) return false;
      area += 0.5 * std::abs(double(b.x - a.x) * double(d.y - a.y) - double(d.x - a.x) * double(b.y - a.y));
    }
    const double box = double(x1 - x0) * double(y1 - y0);
    if (box <= 0 || std::abs(area - box) > box * 1e-5) return false;
    // Half the surface in UI units, measured from the centre: 1080 pixels at scale 2 give 270, so
    // the quad has to reach from -270 or less to 270 or more. A clip rectangle must contain the
    // same range.
    const float halfW = float(width) * 0.5f / scale, halfH = float(height) * 0.5f / scale;
    if (x0 > -halfW || y0 > -halfH || x1 < halfW || y1 < halfH) return false;
    if (c.clipped && (c.clip.xMin > -halfW || c.clip.yMin > -halfH || c.clip.xMax < halfW || c.clip.yMax < halfH))
      return false;
    Bind(c.texture);  // uploads it if it has changed, which tells whether it is opaque
    return c.texture->gpuOpaque;
  }

  // False (logged once per run of bad lists) when `list` cannot be drawn; true with nothing
  // to draw for an empty one.
  bool Check(const UIDrawList& list) {
    // An empty list leaves before the flag is touched, so it does not end a run of bad ones.
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return true;
    // An index past the vertices would have the GPU read outside the buffer: refuse the list.
    const uint32_t maxIndex = *std::max_element(list.indices.begin(), list.indices.end());
    if (maxIndex >= list.vertices.size()) {
      if (!uiListRefused)
        Log::Error("renderer: UI list not drawn: index " + std::to_string(maxIndex) + " past " +
                   std::to_string(list.vertices.size()) + " vertices");
      uiListRefused = true;
      return false;
    }
    uiListRefused = false;
    return true;
  }

  // The last command of a checked list that hides all drawn before it (the scene too), or -1.
  long FindCover(const UIDrawList& list) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return -1;
    const float scale = list.Scale(width, height);
    // Searched from the top down, so the first hit hides the most: with covers at commands 1 and 3
    // the answer is 3. The test in the loop head decrements afterwards, which lets the unsigned
    // index reach 0 and stop.
    for (size_t i = list.commands.size(); i-- > 0;)
      if (CoversSurface(list, list.commands[i], scale)) return long(i);
    return -1;
  }

  // The cache's target at the surface's size; false when it cannot be made.
  bool MakeCoverTarget() {
    // The usual case. Only a first use or a changed surface size goes on to allocate.
    if (coverFbo && coverW == width && coverH == height) return true;
    if (!coverFbo) {
      glGenFramebuffers(1, &coverFbo);
      glGenTextures(1, &coverTex);
    }
    glBindTexture(GL_TEXTURE_2D, coverTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, coverFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, coverTex, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Drawing must go back to the frame's own target before any return.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // New storage has undefined contents, so the old key may no longer match anything.
    coverKey.clear();
    if (!complete) {
      Log::Warning("renderer: no framebuffer for the background copy; drawing it each frame");
      glDeleteFramebuffers(1, &coverFbo);
      glDeleteTextures(1, &coverTex);
      // With the handles at 0 the next covering frame tries again from the start, and until then
      // DrawCover draws straight to the surface.
      coverFbo = coverTex = 0;
      return false;
    }
    coverW = width;
    coverH = height;
    return true;
  }

  // Draws the covering command `c` (indices start..end) unblended: from the cache when it
  // holds this very picture, else into the cache first.
  void DrawCover(const UIDrawList& list, const UIDrawCommand& c, uint32_t start, uint32_t end) {
    // Every pixel of the cover is opaque, so blending would only cost time; UI switches it on
    // again after the call. The scissor is off because FindCover has established that the clip
    // leaves the whole surface visible, and because a scissor would also cut the blit below.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUniform3f(uiAdd, c.addR, c.addG, c.addB);
    auto draw = [&] {
      // Bound at the moment of drawing, since MakeCoverTarget may have left coverTex bound, and a
      // texture must not be sampled while it is being drawn into.
      glBindTexture(GL_TEXTURE_2D, Bind(c.texture));
      glDrawElements(GL_TRIANGLES, GLsizei(end - start), GL_UNSIGNED_INT, (void*)(uintptr_t(start) * sizeof(uint32_t)));
    };
    // Counted once per cover, whether it is drawn or copied; uiCoverCopies tells how many were
    // copies.
    ++stats.uiDrawCalls;
    if (!MakeCoverTarget()) {
      draw();
      return;
    }
    std::vector<uint8_t>& key = coverKeyScratch;
    key.clear();
    // Appends raw bytes, so the comparison is exact: any changed byte leads to a redraw, never to
    // a stale picture.
    auto put = [&key](const void* p, size_t n) {
      const auto* b = static_cast<const uint8_t*>(p);
      key.insert(key.end(), b, b + n);
    };
    const uint64_t serial = c.texture->serial(), version = c.texture->version();
    put(&serial, sizeof serial);
    put(&version, sizeof version);
    put(&width, sizeof width);
    put(&height, sizeof height);
    put(&list.virtualWidth, sizeof(float));
    put(&list.virtualHeight, sizeof(float));
    // Takes addR, addG and addB in one go, which needs the three floats to lie next to each other
    // in UIDrawCommand.
    put(&c.addR, sizeof(float) * 3);
    // Vertices are read through the indices, so a change in either shows in the key, while moving
    // the same quad elsewhere in the list does not.
    for (uint32_t k = start; k < end; ++k) put(&list.vertices[list.indices[k]], sizeof(UIVertex));
    if (key != coverKey) {
      // The cache has the surface's size, so the viewport and uScale already set are right for it
      // too.
      glBindFramebuffer(GL_FRAMEBUFFER, coverFbo);
      draw();
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      // Swapped, not copied: both vectors keep their memory for the next frames.
      coverKey.swap(key);
    } else {
      ++stats.uiCoverCopies;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, coverFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // Equal rectangles make this a one-to-one copy, so GL_NEAREST loses nothing.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and the draw target together, undoing the split made for the
    // blit.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  }

  // Draws a checked list; `cover` is FindCover's answer for it.
  void UI(const UIDrawList& list, long cover) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    const float scale = list.Scale(width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    // Takes UI units to clip space: at width 1080 and scale 2 the factor is 4 / 1080, which puts x
    // = 270 at 1.0, the right edge.
    glUniform2f(uiScale, 2.0f * scale / float(width), 2.0f * scale / float(height));
    glUniform1i(uiTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UIVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const uint32_t indexLimit = uint32_t(list.indices.size());
    const size_t n = list.commands.size();
    // From the last opaque quad over the whole surface on: what is under it is not drawn.
    const size_t from = cover >= 0 ? size_t(cover) : 0;
    for (size_t i = from; i < n;) {
      const UIDrawCommand& first = list.commands[i];
      // Both ends are clamped to the index buffer, so a command that points past it draws less, or
      // nothing, instead of reading outside.
      uint32_t start = std::min(first.firstIndex, indexLimit);
      uint32_t end = std::min(first.firstIndex + first.indexCount, indexLimit);
      if (cover >= 0 && i == from) {
        ++i;
        if (end > start) DrawCover(list, first, start, end);
        glEnable(GL_BLEND);
        continue;
      }
      size_t j = i + 1;
      // Runs of commands with the same texture, clip and added colour that follow on in the
      // index buffer become one draw.
      for (; j < n; ++j) {
        const UIDrawCommand& c = list.commands[j];
        // The rectangle is compared only when both commands are clipped; an unclipped one may
        // carry any leftover values there.
        const bool sameClip =
            c.clipped == first.clipped && (!c.clipped || std::memcmp(&c.clip, &first.clip, sizeof(UIClipRect)) == 0);
        const bool sameAdd = c.addR == first.addR && c.addG == first.addG && c.addB == first.addB;
        // The run must also be unbroken in the index buffer. Commands at 0, 6 and 18 with six
        // indices each join into 0 to 12, and the third starts a new draw because 18 is not 12.
        // Since order is kept, what overlaps still overlaps the same way.
        if (c.texture != first.texture || !sameClip || !sameAdd || c.firstIndex != end) break;
        end = std::min(c.firstIndex + c.indexCount, indexLimit);
      }
      // Advanced before the empty test, or a run with nothing to draw would repeat for ever.
      i = j;
      if (end <= start) continue;
      glUniform3f(uiAdd, first.addR, first.addG, first.addB);
      if (first.clipped) {
        // Moves the origin from the centre to the bottom-left corner, where glScissor counts from.
        // With width 1080 and scale 2, xMin -100 becomes 540 - 200 = 340 and xMax 100 becomes 740,
        // a box 400 pixels wide.
        const float x0 = float(width) * 0.5f + first.clip.xMin * scale;
        const float y0 = float(height) * 0.5f + first.clip.yMin * scale;
        const float x1 = float(width) * 0.5f + first.clip.xMax * scale;
        const float y1 = float(height) * 0.5f + first.clip.yMax * scale;
        glEnable(GL_SCISSOR_TEST);
        // An inverted rectangle would give a negative size, which GL rejects, keeping the previous
        // scissor; 0 clips everything away instead.
        glScissor(GLint(x0 + 0.5f), GLint(y0 + 0.5f), std::max(0, GLint(x1 - x0 + 0.5f)),
                  std::max(0, GLint(y1 - y0 + 0.5f)));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, Bind(first.texture));
      glDrawElements(GL_TRIANGLES, GLsizei(end - start), GL_UNSIGNED_INT, (void*)(uintptr_t(start) * sizeof(uint32_t)));
      ++stats.uiDrawCalls;
    }
    // A scissor left on would also confine the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  // The context must be current before garbage is deleted, and the size known before the viewport
  // is set. The statistics restart here, so they cover all that is drawn until the next call.
  void BeginFrame() {
    SDL_GL_MakeCurrent(window, context);
    CollectGarbage();
    UpdateSize();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    stats = {};
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// impl_ is set by Install before construction and is never null, with or without a context.
Renderer::~Renderer() { impl_->Destroy(); }

// Always returns a renderer, even when no context could be made. The world keeps a reference as a
// service, and the caller shares ownership.
std::shared_ptr<Renderer> Renderer::Install(World& world, const RendererOptions& options) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->world = &world;
  impl->shotPath = options.screenshotFile;
  impl->shotFrame = options.screenshotFrame;
  if (!options.screenshotFile.empty()) impl->shotState = ScreenshotState::Pending;
  if (!impl->Create()) {
    // Takes down whatever Create had managed to set up, so that ok() stays false and no window is
    // left behind.
    impl->Destroy();
    if (options.mode != RenderMode::Headless) Log::Warning("renderer: running without drawing");
  }
  std::shared_ptr<Renderer> r(new Renderer(std::move(impl)));
  world.SetService<Renderer>(r);
  // The hook holds the renderer weakly: whichever of the world and the renderer goes first,
  // nothing is left pointing at it.
  std::weak_ptr<Renderer> weak = r;
  r->impl_->hook = world.AddHook(FramePhase::Render, [weak] {
    auto live = weak.lock();
    if (!live) return;
    Impl& impl = *live->impl_;
    // A requested screenshot makes its frame drawn even when frames are otherwise drawn only on
    // demand.
    const bool shotDue = !impl.shotPath.empty() && Time::frameCount() == impl.shotFrame;
    if (!impl.drawEveryFrame && !impl.drawNext && !shotDue) {
      // Undrawn, the camera still sees the surface's size: touches are cast through it.
      if (Camera* cam = Camera::main(); cam && impl.ok()) {
        cam->pixelWidth = impl.width;
        cam->pixelHeight = impl.height;
      }
      return;
    }
    // Cleared before drawing, so a request made while this frame is being drawn counts for the
    // next one.
    impl.drawNext = false;
    live->RenderFrame();
  });
  return r;
}

bool Renderer::hasContext() const { return impl_->ok(); }
RenderMode Renderer::mode() const { return impl_->options.mode; }
// Without a context this is the requested size, which SetSize keeps up to date, so layout code
// still gets sensible numbers.
int Renderer::width() const { return impl_->ok() ? impl_->width : impl_->options.width; }
int Renderer::height() const { return impl_->ok() ? impl_->height : impl_->options.height; }
SDL_Window* Renderer::window() const { return impl_->window; }
bool Renderer::fullscreen() const { return impl_->fullscreen; }
const RenderStats& Renderer::lastStats() const { return impl_->stats; }

// Sizes below 1 become 1. A window is only asked to change here; width() follows when the next
// frame reads the drawable size. The offscreen framebuffer changes at once.
void Renderer::SetSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  impl_->options.width = width;
  impl_->options.height = height;
  if (!impl_->ok()) return;
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  if (impl_->fbo)
    impl_->MakeFramebuffer(width, height);
  else
    SDL_SetWindowSize(impl_->window, width, height);
}

// Does nothing without a context, offscreen or when already in that state. The flag changes only
// after SDL agrees, so fullscreen() reports what really happened.
void Renderer::SetFullscreen(bool on) {
  if (!impl_->ok() || impl_->fbo || on == impl_->fullscreen) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("renderer: fullscreen not changed: ") + SDL_GetError());
    return;
  }
  impl_->fullscreen = on;
}

void Renderer::ToggleFullscreen() { SetFullscreen(!impl_->fullscreen); }

void Renderer::RenderFrame() {
  if (!impl_->ok()) return;
  impl_->BeginFrame();
  Camera* cam = Camera::main();
  World* w = World::CurrentOrNull();
  const UIDrawList* list = w ? w->GetService<UIDrawList>() : nullptr;
  // A refused list counts as none, so the scene is still drawn beneath where the UI would have
  // been.
  if (list && !impl_->Check(*list)) list = nullptr;
  // A UI picture over the whole surface hides the clear and the scene: neither is drawn.
  const long cover = list ? impl_->FindCover(*list) : -1;
  if (cover < 0) {
    const Color bg = cam ? cam->backgroundColor : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear leaves the depth buffer alone while depth writing is off, so the mask is set first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) impl_->Scene(*cam);
  } else if (cam) {
    // Scene normally does this; with the scene hidden the camera would otherwise keep an old size
    // and cast screen points wrongly.
    cam->pixelWidth = impl_->width;
    cam->pixelHeight = impl_->height;
  }
  if (list) impl_->UI(*list, cover);
  // Has to happen before the swap, after which the contents of the back buffer are undefined.
  if (!impl_->shotPath.empty() && Time::frameCount() == impl_->shotFrame) {
    const bool written = SaveScreenshot(impl_->shotPath);
    impl_->shotState = written ? ScreenshotState::Written : ScreenshotState::Failed;
    if (written) Log::Info("screenshot written: " + impl_->shotPath);
  }
  if (!impl_->swapDeferred) SwapBuffers();
}

// While this is on, RenderFrame stops before presenting and the caller must call SwapBuffers
// itself, which is also where the limit on queued frames is applied.
void Renderer::SetSwapDeferred(bool deferred) { impl_->swapDeferred = deferred; }

void Renderer::SetDrawEveryFrame(bool every) { impl_->drawEveryFrame = every; }
bool Renderer::drawsEveryFrame() const { return impl_->drawEveryFrame; }
void Renderer::DrawNextFrame() { impl_->drawNext = true; }

// Offscreen there is nothing to present, but the fence is still needed to keep frames from piling
// up in the driver.
void Renderer::SwapBuffers() {
  if (!impl_->ok()) return;
  if (!impl_->fbo) SDL_GL_SwapWindow(impl_->window);
  impl_->LimitFramesInFlight();
}

// Begins a frame and draws the scene into it, without clearing first or swapping afterwards; both
// are left to the caller.
void Renderer::DrawScene(Camera& camera) {
  if (!impl_->ok()) return;
  impl_->BeginFrame();
  impl_->Scene(camera);
}

// Begins no frame of its own: it uses the context, size and viewport of the last one and adds to
// its statistics, so something must have begun a frame before.
void Renderer::DrawUI(const UIDrawList& list) {
  if (!impl_->ok() || !impl_->Check(list)) return;
  impl_->UI(list, impl_->FindCover(list));
}

void Renderer::Finish() {
  if (impl_->ok()) glFinish();
}

// Moves the upload cost out of the frame that first shows the texture. It can be called between
// frames, hence the context is made current here.
void Renderer::Upload(Texture& texture) {
  if (!impl_->ok()) return;
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  glActiveTexture(GL_TEXTURE0);
  impl_->Bind(&texture);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Reads the surface as last drawn, stalling until the GPU has finished with it. On failure `out`
// is left as it was.
bool Renderer::ReadPixels(Image& out) {
  if (!impl_->ok()) return false;
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  const int w = impl_->width, h = impl_->height;
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
#ifndef SB_GLES
  if (!impl_->fbo) glReadBuffer(GL_BACK);
#endif
  std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  out.width = w;
  out.height = h;
  out.rgba.resize(raw.size());
  // GL rows run bottom to top; images top to bottom.
  const size_t row = size_t(w) * 4;
  // With h = 960, image row 0 comes from GL row 959 and row 959 from GL row 0.
  for (int y = 0; y < h; ++y) std::memcpy(&out.rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
  // The alpha in the surface is a by-product of blending and would make parts of the picture
  // see-through.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  Image img;
  if (!ReadPixels(img)) {
    Log::Error("screenshot not written (no GL context): " + path);
    return false;
  }
  return ImageFile::WritePng(path, img);
}

// The frame number is compared for equality, so it has to be one still to be drawn; for one
// already past the state stays Pending. An empty path cancels a request.
void Renderer::RequestScreenshot(const std::string& path, int frame) {
  impl_->shotPath = path;
  impl_->shotFrame = frame;
  impl_->shotState = path.empty() ? ScreenshotState::None : ScreenshotState::Pending;
}

ScreenshotState Renderer::screenshotState() const { return impl_->shotState; }

bool Renderer::vsync() const { return impl_->ok() && impl_->vsync; }
