// No window and no sound device: time moves one fixed step a frame, as fast
// as the machine runs, so a whole match is repeatable. Nothing is drawn per
// frame (software drawing would cost more than the game itself); a screenshot
// draws its frame on demand into the hidden picture.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace nf {
namespace {

class HeadlessPlatform final : public Platform {
 public:
  HeadlessPlatform() : clock_(1.0 / 60) {}
  bool Init(const EngineConfig& config) override {
    clock_.SetStep(1.0 / (config.targetFrameRate > 0 ? config.targetFrameRate : 60));
    // Game logic runs without pictures too; only screenshots need them.
    if (!Renderer::Internal::CreateOffscreen(config.windowWidth, config.windowHeight))
      Log::Warning("Headless run without drawing");
    return true;
  }
  void PollEvents(bool&) override {}
  void Present() override {}
  void Shutdown() override { Renderer::Internal::Detach(); }
  IClock& clock() override { return clock_; }
  bool headless() const override { return true; }

 private:
  FixedClock clock_;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace nf
