#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace nf {
namespace {

struct Overlay {
  int id;
  int order;
  Renderer::OverlayPass pass;
};

struct State {
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;
  // The frame everything draws into with our own blits, and the software
  // renderer on it (ours). Headless it is only read back for pictures; in a
  // window it goes out whole as one streaming texture of the window's renderer.
  SDL_Surface* offscreen = nullptr;
  SDL_Renderer* present = nullptr;  // the window's renderer (the platform's)
  SDL_Texture* stream = nullptr;
  std::uint64_t generation = 1;
  std::vector<WorldDrawable*> drawables;  // creation order; null once gone
  size_t deadDrawables = 0;
  std::vector<Overlay> overlays;  // kept sorted by (order, id)
  int nextOverlayId = 0;
  int lastVisible = 0;
  int lastDrawCalls = 0;
  long long lastPixels = 0;
  double lastDrawMs = 0;
  std::uint64_t nextSequence = 0;
  bool directBlits = true;
};

// Never destroyed: textures and drawables may outlive static teardown order.
State& S() {
  static State* s = new State;
  return *s;
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The pixel rectangle SDL clips to for a clip in screen coordinates.
SDL_Rect ClipPixels(const Rect& r, int height) {
  int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
  int top = static_cast<int>(std::floor(height - (r.y + r.height))), bottom = static_cast<int>(std::ceil(height - r.y));
  // An empty rect would switch clipping off in SDL; clip to a point off-screen instead.
  return (x1 > x0 && bottom > top) ? SDL_Rect{x0, top, x1 - x0, bottom - top} : SDL_Rect{-2, -2, 1, 1};
}

void Compact(State& s) {
  if (s.deadDrawables == 0) return;
  std::erase(s.drawables, nullptr);
  s.deadDrawables = 0;
}

void DrawWorldAndOverlays(SDL_Renderer* r) {
  State& s = S();
  auto started = std::chrono::steady_clock::now();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  RenderContext ctx(r, w, h);
  // The headless target is a surface we own: plain copies go straight to it.
  if (s.directBlits && s.offscreen && r == s.renderer && !SDL_GetRenderTarget(r)) ctx.UseDirectTarget(s.offscreen);
  Camera* camera = Camera::main();
  ctx.Clear(camera ? camera->backgroundColor : Color{0.07f, 0.06f, 0.11f, 1});
  int visible = 0;
  Compact(s);
  if (camera) {
    std::vector<WorldDrawable*> list;
    list.reserve(s.drawables.size());
    for (WorldDrawable* d : s.drawables)
      if (d->isActiveAndEnabled() && !d->IsDestroying()) list.push_back(d);
    std::sort(list.begin(), list.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
      if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->drawSequence() < b->drawSequence();
    });
    for (WorldDrawable* d : list) d->Draw(ctx, *camera);
    visible = static_cast<int>(list.size());
  }
  s.lastVisible = visible;
  // A pass may add or remove passes while it runs.
  std::vector<Overlay> overlays = s.overlays;
  for (auto& o : overlays) {
    bool stillThere = std::any_of(s.overlays.begin(), s.overlays.end(), [&](const Overlay& x) { return x.id == o.id; });
    if (stillThere) o.pass(ctx);
  }
  ctx.Flush();
  s.lastDrawCalls = ctx.drawCalls();
  s.lastPixels = ctx.pixels();
  s.lastDrawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace

// --- RenderContext ---------------------------------------------------------

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {}

void RenderContext::Clear(Color c) {
  if (direct_) {
    // Made only when something needs what lies under it: a stage picture
    // that covers the whole screen opaquely makes it unneeded.
    clearColor_ = (std::uint32_t{ToByte(c.a)} << 24) | (std::uint32_t{ToByte(c.r)} << 16) |
                  (std::uint32_t{ToByte(c.g)} << 8) | ToByte(c.b);
    queued_ = false;  // everything queued lies under the clear
    SDL_RenderFlush(renderer_);
    clearPending_ = true;
    return;
  }
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderClear(renderer_);
  queued_ = true;
}

void RenderContext::ResolveClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  // SDL clears with streaming stores that push the picture out of the cache
  // just before every copy reads it back; plain stores keep it there.
  auto* base = static_cast<std::uint8_t*>(direct_->pixels);
  for (int y = 0; y < direct_->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * direct_->pitch);
    std::fill(row, row + direct_->w, clearColor_);
  }
}

bool RenderContext::CoversTarget(int x, int y, int w, int h) const {
  bool clipWhole = clips_.empty();
  return clipWhole && x <= 0 && y <= 0 && x + w >= width_ && y + h >= height_;
}

void RenderContext::Flush() {
  ResolveClear();
  if (queued_) SDL_RenderFlush(renderer_);
  queued_ = false;
}

bool RenderContext::DirectCopy(const Texture& texture, Rect source, Rect dest, Color tint, float angle, bool flipX,
                               bool flipY) {
  if (!direct_ || angle != 0) return false;
  if (ToByte(tint.r) != 255 || ToByte(tint.g) != 255 || ToByte(tint.b) != 255 || ToByte(tint.a) != 255) return false;
  SDL_Surface* pixels = texture.Surface();
  if (!pixels) return false;
  // The rectangles exactly as SDL's software renderer would take them.
  SDL_Rect src{static_cast<int>(std::lround(source.x)),
               static_cast<int>(std::lround(texture.height() - (source.y + source.height))),
               static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  float top = height_ - (dest.y + dest.height);
  int dx = static_cast<int>(dest.x), dy = static_cast<int>(top);
  int dw = static_cast<int>(dest.width), dh = static_cast<int>(dest.height);
  SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, width_, height_} : ClipPixels(clips_.back(), height_);
  bool sameSize = src.w == dw && src.h == dh;
  bool srcInside = src.x >= 0 && src.y >= 0 && src.x + src.w <= texture.width() && src.y + src.h <= texture.height();
  if (sameSize && !flipX && !flipY) {
    if (clearPending_ && srcInside && CoversTarget(dx, dy, dw, dh) && texture.Opaque(pixels)) clearPending_ = false;
    Flush();  // what SDL still holds lies underneath
    return SoftBlit::BlendCopy(pixels, src, direct_, dx, dy, clip);
  }
  if (!srcInside || dw <= 0 || dh <= 0) return false;
  // Where SDL first makes the whole picture at its drawn size (mirrored
  // copies always; stretched ones that cross the target's edge), then blends
  // it 1:1 under the clip, we do the same with a kept stretch.
  bool offTarget = dx < 0 || dy < 0 || dx + dw > width_ || dy + dh > height_;
  if (flipX || flipY || offTarget) {
    SDL_Surface* picture =
        sameSize ? pixels : texture.Stretched(src.x, src.y, src.w, src.h, dw, dh, texture.filterMode);
    if (!picture) return false;
    SDL_Rect from = sameSize ? src : SDL_Rect{0, 0, dw, dh};
    if (clearPending_ && CoversTarget(dx, dy, dw, dh) && texture.Opaque(picture)) clearPending_ = false;
    Flush();
    if (flipX || flipY) return SoftBlit::BlendCopyMirrored(picture, from, direct_, dx, dy, clip, flipX, flipY);
    return SoftBlit::BlendCopy(picture, from, direct_, dx, dy, clip);
  }
  // Inside the target SDL stretches into the clip directly, shifting the
  // stretch where the clip cuts it; only whole copies match ours.
  bool insideClip = dx >= std::max(clip.x, 0) && dy >= std::max(clip.y, 0) && dx + dw <= clip.x + clip.w &&
                    dy + dh <= clip.y + clip.h;
  if (texture.filterMode != FilterMode::Bilinear || !insideClip) return false;
  SDL_Surface* stretched = texture.Stretched(src.x, src.y, src.w, src.h, dw, dh);
  if (!stretched) return false;
  Flush();
  return SoftBlit::BlendCopy(stretched, SDL_Rect{0, 0, dw, dh}, direct_, dx, dy, clip);
}

void RenderContext::Count(float x, float top, float w, float h) {
  ++drawCalls_;
  SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, width_, height_} : ClipPixels(clips_.back(), height_);
  float x0 = std::max({x, static_cast<float>(clip.x), 0.f}), y0 = std::max({top, static_cast<float>(clip.y), 0.f});
  float x1 = std::min({x + w, static_cast<float>(clip.x + clip.w), static_cast<float>(width_)});
  float y1 = std::min({top + h, static_cast<float>(clip.y + clip.h), static_cast<float>(height_)});
  if (x1 > x0 && y1 > y0) pixels_ += static_cast<long long>((x1 - x0) * (y1 - y0));
}

void RenderContext::FillRect(Rect r, Color c) {
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  SDL_FRect fr{r.x, height_ - (r.y + r.height), r.width, r.height};
  Count(fr.x, fr.y, fr.w, fr.h);
  if (direct_) {
    // SDL's software renderer truncates the rectangle and keeps it at least a pixel.
    SDL_Rect px{static_cast<int>(fr.x), static_cast<int>(fr.y), std::max(static_cast<int>(fr.w), 1),
                std::max(static_cast<int>(fr.h), 1)};
    SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, width_, height_} : ClipPixels(clips_.back(), height_);
    Flush();
    if (SoftBlit::BlendFill(direct_, px, clip, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a))) return;
  }
  ResolveClear();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRectF(renderer_, &fr);
  queued_ = true;
}

void RenderContext::DrawTexture(const Texture& texture, Rect source, Rect dest, Color tint, float angle, Vec2 pivot,
                                bool flipX, bool flipY) {
  if (tint.a <= 0 || dest.width <= 0 || dest.height <= 0) return;
  if (DirectCopy(texture, source, dest, tint, angle, flipX, flipY)) {
    Count(dest.x, height_ - (dest.y + dest.height), dest.width, dest.height);
    return;
  }
  ResolveClear();  // SDL may run its queue at any call below
  SDL_Texture* t = texture.Native();
  if (!t) return;
  SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(t, ToByte(tint.a));
  SDL_Rect src{static_cast<int>(std::lround(source.x)),
               static_cast<int>(std::lround(texture.height() - (source.y + source.height))),
               static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  SDL_FRect dst{dest.x, height_ - (dest.y + dest.height), dest.width, dest.height};
  if (angle == 0 && !flipX && !flipY) {
    SDL_RenderCopyF(renderer_, t, &src, &dst);
  } else {
    SDL_FPoint center{pivot.x * dest.width, (1 - pivot.y) * dest.height};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, &src, &dst, -angle, &center, static_cast<SDL_RendererFlip>(flip));
  }
  queued_ = true;
  Count(dst.x, dst.y, dst.w, dst.h);
}

void RenderContext::DrawSprite(const Sprite& sprite, Rect dest, Color tint) {
  if (sprite.texture) DrawTexture(*sprite.texture, sprite.rect, dest, tint);
}

void RenderContext::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
  if (vertices.empty()) return;
  ResolveClear();
  SDL_Texture* t = texture ? texture->Native() : nullptr;
  if (texture && !t) return;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  std::vector<SDL_Vertex> out(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    out[i].position = {v.position.x, height_ - v.position.y};
    out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    out[i].tex_coord = {v.uv.x, 1 - v.uv.y};
  }
  for (int idx : indices)
    if (idx < 0 || static_cast<size_t>(idx) >= vertices.size()) {
      Log::Error("DrawGeometry: index out of range");
      return;
    }
  SDL_RenderGeometry(renderer_, t, out.data(), static_cast<int>(out.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
  queued_ = true;
  float minX = out[0].position.x, maxX = minX, minY = out[0].position.y, maxY = minY;
  for (const SDL_Vertex& v : out) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  Count(minX, minY, maxX - minX, maxY - minY);  // the bounds: an upper figure
}

void RenderContext::PushClip(Rect r) {
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(r);
  ApplyClip();
}

void RenderContext::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void RenderContext::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect sr = ClipPixels(clips_.back(), height_);
  SDL_RenderSetClipRect(renderer_, &sr);
}

// --- WorldDrawable ---------------------------------------------------------

WorldDrawable::WorldDrawable() : sequence_(S().nextSequence++) { Renderer::Internal::Register(this); }
WorldDrawable::~WorldDrawable() { Renderer::Internal::Unregister(this); }

// --- Renderer --------------------------------------------------------------

int Renderer::AddOverlayPass(OverlayPass pass, int order) {
  State& s = S();
  int id = ++s.nextOverlayId;
  Overlay o{id, order, std::move(pass)};
  auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), o,
                             [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  s.overlays.insert(at, std::move(o));
  return id;
}

void Renderer::RemoveOverlayPass(int id) {
  std::erase_if(S().overlays, [id](const Overlay& o) { return o.id == id; });
}

bool Renderer::available() { return S().renderer != nullptr; }
int Renderer::lastFrameVisible() { return S().lastVisible; }
int Renderer::lastFrameDrawCalls() { return S().lastDrawCalls; }
long long Renderer::lastFramePixels() { return S().lastPixels; }
double Renderer::lastFrameDrawMs() { return S().lastDrawMs; }

bool Renderer::Capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  SDL_Renderer* r = S().renderer;
  if (!r) {
    Log::Error("Screenshot: no renderer");
    return false;
  }
  SDL_GetRendererOutputSize(r, &width, &height);
  if (S().offscreen && !SDL_GetRenderTarget(r)) {
    // Headless: the hidden picture is only ever drawn for captures, so draw
    // into it and read it back.
    DrawWorldAndOverlays(r);
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
      Log::Error(std::string("Screenshot: reading pixels failed: ") + SDL_GetError());
      return false;
    }
    return true;
  }
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) {
    Log::Error(std::string("Screenshot: no offscreen target: ") + SDL_GetError());
    return false;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, target);
  DrawWorldAndOverlays(r);
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
  SDL_SetRenderTarget(r, previous);
  SDL_DestroyTexture(target);
  if (rc != 0) {
    Log::Error(std::string("Screenshot: reading pixels failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool Renderer::Screenshot(const std::string& pngPath) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!Capture(rgba, w, h)) return false;
  // The picture is opaque whatever the clear colour's alpha was.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  auto png = ImageCodec::EncodePng({w, h, std::move(rgba)});
  if (!png) {
    Log::Error("Screenshot could not be encoded for " + pngPath);
    return false;
  }
  // Into a folder that exists: a mistyped path must not leave folders behind.
  if (!Files::WriteBytes(pngPath, *png, Files::Folders::MustExist)) return false;  // logged
  Log::Info("Screenshot written to " + pngPath);
  return true;
}

namespace {

bool MakeFrame(int width, int height) {
  State& s = S();
  s.offscreen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s.offscreen) {
    Log::Error(std::string("Offscreen target could not be made: ") + SDL_GetError());
    return false;
  }
  s.renderer = SDL_CreateSoftwareRenderer(s.offscreen);
  if (!s.renderer) {
    Log::Error(std::string("Software renderer could not start: ") + SDL_GetError());
    SDL_FreeSurface(s.offscreen);
    s.offscreen = nullptr;
    return false;
  }
  ++s.generation;
  Screen::SetFallbackSize(width, height);
  return true;
}

void FreeFrame() {
  State& s = S();
  if (s.stream) SDL_DestroyTexture(s.stream);
  s.stream = nullptr;
  if (s.offscreen) {
    SDL_DestroyRenderer(s.renderer);
    SDL_FreeSurface(s.offscreen);
    s.offscreen = nullptr;
    s.renderer = nullptr;
    ++s.generation;  // every texture made on our renderer died with it
  }
}

// The frame follows the window's drawable size (a resize, a move to another
// screen); the streaming texture is made with it.
bool FitFrameToWindow() {
  State& s = S();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(s.present, &w, &h) != 0 || w <= 0 || h <= 0) return s.offscreen != nullptr;
  if (s.offscreen && s.stream && s.offscreen->w == w && s.offscreen->h == h) return true;
  FreeFrame();
  if (!MakeFrame(w, h)) return false;
  s.stream = SDL_CreateTexture(s.present, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!s.stream) {
    Log::Error(std::string("Window texture could not be made: ") + SDL_GetError());
    return false;
  }
  // The frame is opaque: copied, never blended over what the window held.
  SDL_SetTextureBlendMode(s.stream, SDL_BLENDMODE_NONE);
  return true;
}

}  // namespace

void Renderer::Internal::AttachWindow(SDL_Renderer* renderer, SDL_Window* window) {
  Detach();
  State& s = S();
  s.present = renderer;
  s.window = window;
  FitFrameToWindow();
}

bool Renderer::Internal::CreateOffscreen(int width, int height) {
  Detach();
  return MakeFrame(width, height);
}

void Renderer::Internal::Detach() {
  State& s = S();
  FreeFrame();
  s.renderer = nullptr;
  s.present = nullptr;
  s.window = nullptr;
}

void Renderer::Internal::ShowFrame() {
  State& s = S();
  if (!s.present || !s.stream || !s.offscreen) return;
  SDL_UpdateTexture(s.stream, nullptr, s.offscreen->pixels, s.offscreen->pitch);
  SDL_RenderCopy(s.present, s.stream, nullptr, nullptr);
}

void Renderer::Internal::DrawFrame() {
  if (S().present && !FitFrameToWindow()) return;
  if (SDL_Renderer* r = S().renderer) DrawWorldAndOverlays(r);
}

SDL_Renderer* Renderer::Internal::renderer() { return S().renderer; }
SDL_Renderer* Renderer::Internal::windowRenderer() { return S().present; }
void Renderer::Internal::SetDirectBlits(bool on) { S().directBlits = on; }
bool Renderer::Internal::drawsFromMemory() { return S().directBlits && S().offscreen; }
std::uint64_t Renderer::Internal::generation() { return S().generation; }

void Renderer::Internal::Register(WorldDrawable* d) { S().drawables.push_back(d); }

void Renderer::Internal::Unregister(WorldDrawable* d) {
  State& s = S();
  auto it = std::find(s.drawables.rbegin(), s.drawables.rend(), d);
  if (it != s.drawables.rend()) {
    *it = nullptr;
    ++s.deadDrawables;
  }
}

}  // namespace nf
