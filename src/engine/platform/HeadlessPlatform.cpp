// No window and no sound device: time moves one fixed step a frame, as fast
// as the machine runs, so a whole match is repeatable. While real work is
// pending (PendingWork: a download, an analysis) the frames keep pace with
// the wall clock instead, so the work takes the game time it takes in truth;
// each frame still moves one fixed step, so nothing the game computes
// changes. Nothing is drawn per frame (software drawing would cost more than
// the game itself); a screenshot draws its frame on demand into the hidden
// picture.
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"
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
  void WaitForNextFrame() override { KeepPaceWithPendingWork(); }
  void Shutdown() override { Renderer::Internal::Detach(); }
  IClock& clock() override { return clock_; }
  bool headless() const override { return true; }

 private:
  using WallClock = std::chrono::steady_clock;

  // From the frame the work began, the next frame's time may not run ahead of
  // the wall clock; a machine slower than the frame rate runs unslept and
  // catches up once it can.
  void KeepPaceWithPendingWork() {
    if (PendingWork::Outstanding() == 0) {
      pacing_ = false;
      return;
    }
    if (!pacing_) {
      pacing_ = true;
      paceWall_ = WallClock::now();
      paceClock_ = clock_.Now();
    }
    auto due = paceWall_ + std::chrono::duration_cast<WallClock::duration>(
                               std::chrono::duration<double>(clock_.Now() + clock_.step() - paceClock_));
    std::this_thread::sleep_until(due);
  }

  FixedClock clock_;
  bool pacing_ = false;
  WallClock::time_point paceWall_;
  double paceClock_ = 0;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace nf
