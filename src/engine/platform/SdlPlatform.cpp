// A desktop window through SDL2, paced to the target frame rate.
#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace nf {
namespace {

class SdlPlatform final : public Platform {
 public:
  bool Init(const EngineConfig& config) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
      return false;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.windowWidth,
                               config.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      Log::Error(std::string("Window could not open: ") + SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      Log::Error(std::string("Renderer could not start: ") + SDL_GetError());
      return false;
    }
    Renderer::Internal::AttachWindow(renderer_, window_);
    frameSeconds_ = 1.0 / (config.targetFrameRate > 0 ? config.targetFrameRate : 60);
    nextFrame_ = clock_.Now() + frameSeconds_;
    return true;
  }

  void PollEvents(bool& quit) override {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
  }

  void Present() override {
    Renderer::Internal::DrawFrame();
    SDL_RenderPresent(renderer_);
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

  IClock& clock() override { return clock_; }
  bool headless() const override { return false; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SystemClock clock_;
  double frameSeconds_ = 1.0 / 60;
  double nextFrame_ = 0;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace nf
