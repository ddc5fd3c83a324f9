// The frame's drawing: the main camera's world, then the overlay passes.
//
// Sections: RenderContext (drawing in screen pixels) · WorldDrawable (base of
// things drawn in world space) · Renderer (draw list, overlays, screenshots).
//
// Draw order of the world is stable: sortingLayer, then sortingOrder, then the
// order in which the drawables were created. Overlay passes (the UI canvas)
// run after the world, by their `order` and then by the order they were added,
// and draw in screen pixels through the RenderContext they are given.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace nf {

class Texture;
struct Sprite;
class Camera;

/// One corner of a triangle: screen position (pixels, y up), tint, and
/// texture coordinate (0..1 from the texture's bottom-left).
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

// ---------------------------------------------------------------------------
/// Draws into the current target. Every coordinate is in screen pixels with
/// the origin at the bottom-left and y up, like Screen and Input.
class RenderContext {
 public:
  explicit RenderContext(SDL_Renderer* renderer, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(Color c);
  void FillRect(Rect screen, Color c);
  /// `source` is in texture pixels from its bottom-left; `angle` turns the
  /// picture counter-clockwise (degrees) about `pivot` (0..1 of `dest`).
  void DrawTexture(const Texture& texture, Rect source, Rect dest, Color tint = Color::white(), float angle = 0,
                   Vec2 pivot = {0.5f, 0.5f}, bool flipX = false, bool flipY = false);
  void DrawSprite(const Sprite& sprite, Rect dest, Color tint = Color::white());
  /// Triangles; `indices` are triples into `vertices`. Null texture = plain colour.
  void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
  /// Limits drawing to a rectangle (intersected with the enclosing one).
  void PushClip(Rect screen);
  void PopClip();

  /// Draw calls issued through this context, and the screen pixels they
  /// covered (after clipping), for the benchmarks and the developer stats.
  int drawCalls() const { return drawCalls_; }
  long long pixels() const { return pixels_; }
  SDL_Renderer* native() const { return renderer_; }

  /// Engine-only: `target` is the software renderer's own surface; plain
  /// copies then bypass SDL's one-pixel-at-a-time blending (same bytes).
  void UseDirectTarget(SDL_Surface* target) { direct_ = target; }
  /// Runs SDL's queued drawing so the target holds everything drawn so far.
  void Flush();

 private:
  void ApplyClip();
  bool DirectCopy(const Texture& texture, Rect source, Rect dest, Color tint, float angle, bool flipX, bool flipY);
  void Count(float x, float top, float w, float h);
  void ResolveClear();
  bool CoversTarget(int x, int y, int w, int h) const;
  SDL_Renderer* renderer_;
  int width_, height_;
  std::vector<Rect> clips_;
  int drawCalls_ = 0;
  long long pixels_ = 0;
  SDL_Surface* direct_ = nullptr;
  bool queued_ = false;        // SDL holds drawing not yet on the target
  bool clearPending_ = false;  // a clear not yet on the target (our target only)
  std::uint32_t clearColor_ = 0;
};

// ---------------------------------------------------------------------------
/// Base of components drawn in world space through the main camera (sprites,
/// world text, particles). Subclasses implement Draw.
class WorldDrawable : public Component {
 public:
  WorldDrawable();
  ~WorldDrawable() override;

  int sortingLayer = 0;
  int sortingOrder = 0;

  /// Creation rank; breaks ties in the draw order.
  std::uint64_t drawSequence() const { return sequence_; }
  /// Draws itself; `camera` gives the world-to-screen mapping.
  virtual void Draw(RenderContext& context, const Camera& camera) = 0;

 private:
  std::uint64_t sequence_;
};

// ---------------------------------------------------------------------------
class Renderer {
 public:
  using OverlayPass = std::function<void(RenderContext&)>;
  /// Adds a pass drawn after the world each frame; lower `order` draws first.
  /// Returns an id for RemoveOverlayPass.
  static int AddOverlayPass(OverlayPass pass, int order = 0);
  static void RemoveOverlayPass(int id);

  /// Draws the current state of the scene to an offscreen picture of the
  /// screen's size and writes it as PNG. Works in a window or headless;
  /// false (and a log line) when there is no renderer or the file fails.
  static bool Screenshot(const std::string& pngPath);
  /// The same picture as RGBA rows from the top down (tests).
  static bool Capture(std::vector<std::uint8_t>& rgba, int& width, int& height);

  /// True while a render target exists (after the platform started).
  static bool available();
  /// World drawables visited in the last frame, and those drawn after culling.
  static int lastFrameVisible();
  /// Draw calls and covered screen pixels of the last frame drawn.
  static int lastFrameDrawCalls();
  static long long lastFramePixels();
  /// Wall-clock milliseconds the last drawn frame took to draw.
  static double lastFrameDrawMs();

  // Engine-only: the platform's side.
  struct Internal;
};

struct Renderer::Internal {
  /// Shows frames in a window through its renderer (the platform keeps
  /// ownership): the frame is drawn as headless, by our own blits into a
  /// picture in memory of the window's size, which ShowFrame hands to the
  /// window's renderer whole. One copy a frame costs less than each sprite
  /// through the window's renderer, and the pictures look the same as headless.
  static void AttachWindow(SDL_Renderer* renderer, SDL_Window* window);
  /// Makes a hidden software target of the given size (headless runs).
  static bool CreateOffscreen(int width, int height);
  /// Forgets the renderer; textures upload again on the next one.
  static void Detach();
  /// Draws world and overlays into the current target (not presented).
  static void DrawFrame();
  /// Window only: copies the drawn frame onto the window's renderer, ready
  /// for its present (developer tools may draw over it first).
  static void ShowFrame();
  /// The renderer everything draws with (ours, on the frame in memory).
  static SDL_Renderer* renderer();
  /// The window's renderer the frame is shown with; null headless.
  static SDL_Renderer* windowRenderer();
  /// Bumped whenever the renderer changes; textures compare against it.
  static std::uint64_t generation();
  static void Register(WorldDrawable* d);
  static void Unregister(WorldDrawable* d);
  /// Our own blits on the headless target (on by default; tests compare with SDL's).
  static void SetDirectBlits(bool on);
  /// Whether frames are drawn by our own blits into a surface we own, so a
  /// picture needs no GPU copy made ahead of its first draw.
  static bool drawsFromMemory();
};

}  // namespace nf
