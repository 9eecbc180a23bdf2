#pragma once
// The one renderer of the game: an SDL2 window (or an offscreen surface, or nothing at all)
// with an OpenGL 3.3 core context, drawing in the Render phase of every frame:
//   1. the scene through Camera::main(): opaque mesh renderers, then transparent ones and
//      particle systems back to front; fog (RenderSettings) and the track bend (CurvedTrack)
//      applied in the shaders;
//   2. the UI: the UIDrawList the widget layer put in the world as a service
//      (world.SetService<UIDrawList>(list)), scaled from its virtual size to fit the surface
//      with the aspect kept, origin at the surface centre; one draw per run of commands that
//      share texture and clip, clipped commands through the scissor; an opaque picture over
//      the whole surface hides the scene and the commands before it (see UIDrawList.h);
//   3. a screenshot if one is due; then the buffers are swapped (window mode).
// Install makes it, stores it as a world service (world.GetService<Renderer>()) and adds
// the Render hook. Without a GL context (Headless, or when the window cannot be made) every
// component still works and nothing is drawn. Main thread only.
#include <memory>
#include <string>

#include "engine/render/Image.h"

class World;
class Camera;
class Texture;
struct UIDrawList;
struct SDL_Window;

enum class RenderMode {
  Window,     // a desktop window (under X, Wayland or Xvfb)
  Offscreen,  // no window: SDL's offscreen video driver (EGL), drawing into a framebuffer object
  Headless,   // no SDL and no GL at all
};

struct RendererOptions {
  RenderMode mode = RenderMode::Window;
  int width = 540;  // portrait by default
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  std::string title;           // the window title
  std::string screenshotFile;  // written after drawing frame `screenshotFrame`
  int screenshotFrame = -1;
};

// What became of the screenshot asked for (in the options or by RequestScreenshot).
enum class ScreenshotState {
  None,     // none was asked for
  Pending,  // its frame has not been drawn yet
  Written,
  Failed,  // its frame was drawn but the file could not be written (logged)
};

struct RenderStats {
  int sceneDrawCalls = 0;
  int uiDrawCalls = 0;
  // 1 when the picture over the whole surface was copied from the last frame's drawing of it.
  int uiCoverCopies = 0;
  int particles = 0;
};

class Renderer {
 public:
  // Makes the renderer, stores it in `world` and hooks it into the Render phase.
  static std::shared_ptr<Renderer> Install(World& world, const RendererOptions& options);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // True when there is a GL context to draw with.
  bool hasContext() const;
  RenderMode mode() const;
  // Size of the surface in pixels (the drawable size of the window).
  int width() const;
  int height() const;
  // Offscreen: resizes the framebuffer; window: resizes the window.
  void SetSize(int width, int height);
  // Window mode: desktop fullscreen on or off (the app toggles it on its fullscreen keys).
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen();
  bool fullscreen() const;
  SDL_Window* window() const;

  // One whole frame (what the Render hook runs); swaps the buffers unless told not to.
  void RenderFrame();
  // Whether the Render hook draws every frame (the default). Off, it draws only the frame a
  // screenshot of the options is due in and the frames asked for with DrawNextFrame;
  // RenderFrame still draws when called (a headless UI-script run draws only what it shows).
  void SetDrawEveryFrame(bool every);
  bool drawsEveryFrame() const;
  // Not drawing every frame: the Render hook draws the coming frame.
  void DrawNextFrame();
  // The window's frame loop swaps the buffers itself (SwapBuffers) when it chooses.
  void SetSwapDeferred(bool deferred);
  // Shows the frame last drawn (window mode; nothing otherwise).
  void SwapBuffers();
  // The passes on their own, into the current surface.
  void DrawScene(Camera& camera);
  void DrawUI(const UIDrawList& list);
  // Waits until the GPU has finished the frame (benchmarks).
  void Finish();
  // Uploads `texture` now (if it has changed since), so that the first frame drawing it does
  // not: for the textures every scene uses, made at start-up.
  void Upload(Texture& texture);

  // The pixels of the surface as last drawn (before the swap), rows top to bottom.
  bool ReadPixels(Image& out);
  bool SaveScreenshot(const std::string& path);
  // Writes `path` after drawing the frame whose Time::frameCount() is `frame`.
  void RequestScreenshot(const std::string& path, int frame);
  ScreenshotState screenshotState() const;
  // True when the display paces the frames: a window whose buffer swap waits for vsync. The
  // app's loop then does not sleep on its own.
  bool vsync() const;
  const RenderStats& lastStats() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
