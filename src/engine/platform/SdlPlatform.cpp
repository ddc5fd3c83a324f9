// A desktop window through SDL2, paced to the target frame rate.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformHooks.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace nf {
namespace {

// --- input events -----------------------------------------------------------
// SDL reports mouse positions in window points from the top-left and touches
// normalised to the window; the game wants drawable pixels from the bottom-left.
struct PixelScale {
  float sx = 1, sy = 1, height = 0, width = 0;
};

PixelScale ScaleOf(Uint32 windowId) {
  PixelScale p;
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return p;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_Renderer* r = SDL_GetRenderer(w);
  if (!r || SDL_GetRendererOutputSize(r, &dw, &dh) != 0) dw = ww, dh = wh;
  p.width = static_cast<float>(dw);
  p.height = static_cast<float>(dh);
  if (ww > 0) p.sx = static_cast<float>(dw) / static_cast<float>(ww);
  if (wh > 0) p.sy = static_cast<float>(dh) / static_cast<float>(wh);
  return p;
}

Vec2 MousePixels(Uint32 windowId, int x, int y) {
  PixelScale p = ScaleOf(windowId);
  return {static_cast<float>(x) * p.sx, p.height - static_cast<float>(y) * p.sy};
}

Vec2 FingerPixels(Uint32 windowId, float nx, float ny) {
  PixelScale p = ScaleOf(windowId);
  return {nx * p.width, (1 - ny) * p.height};
}

KeyCode KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    default: return KeyCode::None;
  }
}

int MouseButtonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void FeedInput(const SDL_Event& e) {
  using In = Input::Internal;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) In::MouseMove(MousePixels(e.motion.windowID, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send made-up mouse events; the fingers already count.
      if (e.button.which != SDL_TOUCH_MOUSEID)
        In::MouseButton(MouseButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                        MousePixels(e.button.windowID, e.button.x, e.button.y));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        In::MouseWheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
      }
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse, which already counts
      In::FingerDown(e.tfinger.fingerId, FingerPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      In::FingerMove(e.tfinger.fingerId, FingerPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      In::FingerUp(e.tfinger.fingerId, FingerPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat) In::Key(KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) In::FocusLost();
      break;
    case SDL_APP_WILLENTERBACKGROUND: In::FocusLost(); break;
    case SDL_TEXTINPUT: TextInput::Internal::Typed(e.text.text); break;
    case SDL_DROPFILE:
      if (e.drop.file) {
        std::string path = e.drop.file;
        SDL_free(e.drop.file);
        In::FileDropped(path);
      }
      break;
    default: break;
  }
}

// A GL driver builds its shaders on the first draw of each kind (tens of
// milliseconds on a software one): every kind the window's renderer draws is
// drawn once here, before any frame is timed or shown.
void WarmUp(SDL_Renderer* r) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
  if (!t) return;
  const Uint32 pixels[4] = {0xFFFFFFFF, 0x80FF0000, 0x4000FF00, 0x00000000};
  SDL_UpdateTexture(t, nullptr, pixels, 2 * sizeof(Uint32));
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  const SDL_FRect to{0, 0, 3, 3};
  const SDL_Vertex tri[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                             {{3, 0}, {255, 255, 255, 128}, {1, 0}},
                             {{0, 3}, {255, 255, 255, 255}, {0, 1}}};
  for (SDL_ScaleMode scale : {SDL_ScaleModeNearest, SDL_ScaleModeLinear})
    for (Uint8 mod : {Uint8{255}, Uint8{128}}) {
      SDL_SetTextureScaleMode(t, scale);
      SDL_SetTextureColorMod(t, mod, 255, 255);
      SDL_SetTextureAlphaMod(t, mod);
      SDL_RenderCopyF(r, t, nullptr, &to);
      SDL_RenderCopyExF(r, t, nullptr, &to, 30, nullptr, SDL_FLIP_HORIZONTAL);
      SDL_RenderGeometry(r, t, tri, 3, nullptr, 0);
    }
  SDL_RenderGeometry(r, nullptr, tri, 3, nullptr, 0);
  for (SDL_BlendMode blend : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
    SDL_SetRenderDrawBlendMode(r, blend);
    SDL_SetRenderDrawColor(r, 10, 20, 30, 128);
    SDL_RenderFillRectF(r, &to);
  }
  // Reading a pixel back waits until the driver has drawn all of it.
  const SDL_Rect one{0, 0, 1, 1};
  Uint32 back = 0;
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &back, sizeof back);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_DestroyTexture(t);
  // The first present also shows the window (the display server's work, tens
  // of milliseconds): done here, not in the game's first frame.
  SDL_RenderPresent(r);
}

// Whether the renderer's GL driver draws on the CPU (Mesa's llvmpipe and
// softpipe, as on a machine without a GPU or in Xvfb).
bool RasterisesOnTheCpu(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("Software Rasterizer") != std::string::npos;
}

class SdlPlatform final : public Platform {
 public:
  bool Init(const EngineConfig& config) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
      return false;
    }
    window_ =
        SDL_CreateWindow(config.appName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.windowWidth,
                         config.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      Log::Error(std::string("Window could not open: ") + SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // The frame is drawn in memory and shown whole: a GL driver that draws on
    // the CPU only adds an upload and a pass over it before the window's own
    // copy, so the window's plain surface shows it (unless asked for by name).
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer_ && !(asked && *asked) && RasterisesOnTheCpu(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    if (!renderer_) {
      // The window's own surface, shared with the display server (no GL in
      // between), and no vsync: SDL only imitates it there, by sleeping.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      Log::Error(std::string("Renderer could not start: ") + SDL_GetError());
      return false;
    }
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    WarmUp(renderer_);
    Renderer::Internal::AttachWindow(renderer_, window_);
    frameSeconds_ = 1.0 / (config.targetFrameRate > 0 ? config.targetFrameRate : 60);
    nextFrame_ = clock_.Now() + frameSeconds_;
    return true;
  }

  void PollEvents(bool& quit) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit = true;
      if (PlatformHooks::RunEventHook(e) && e.type != SDL_QUIT) continue;
      FeedInput(e);
    }
  }

  void Present() override {
    Renderer::Internal::DrawFrame();
    Renderer::Internal::ShowFrame();
    PlatformHooks::RunPresentHook();
    // Hand the drawing to the driver first; what Present then takes is the wait.
    SDL_RenderFlush(renderer_);
    auto started = std::chrono::steady_clock::now();
    SDL_RenderPresent(renderer_);
    // Without vsync the present is work: the copy to the display.
    presentWaitMs_ =
        vsync_ ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() : 0;
  }

  void WaitForNextFrame() override {
    double now = clock_.Now();
    if (nextFrame_ > now) SDL_Delay(static_cast<Uint32>((nextFrame_ - now) * 1000));
    nextFrame_ = std::max(nextFrame_ + frameSeconds_, clock_.Now());
  }

  void Shutdown() override {
    Renderer::Internal::Detach();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  double lastPresentWaitMs() const override { return presentWaitMs_; }
  IClock& clock() override { return clock_; }
  bool headless() const override { return false; }
  std::string rendererName() const override {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
  }
  void OpenURL(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("Could not open the link: ") + SDL_GetError());
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SystemClock clock_;
  double frameSeconds_ = 1.0 / 60;
  double nextFrame_ = 0;
  double presentWaitMs_ = 0;
  bool vsync_ = false;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace nf
