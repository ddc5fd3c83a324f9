// A platform that the engine treats as a window (frames are not on the fixed
// clock's terms: picture batches complete on later frames, busy loads wait
// for the next frame) while drawing offscreen on the headless clock, so a
// test can step it frame by frame. Present can be made to wait as a display
// would, reported as waiting.
#pragma once
#include <chrono>
#include <memory>
#include <thread>

#include "engine/platform/Platform.h"

namespace nf::test {

class WindowLikePlatform final : public Platform {
 public:
  explicit WindowLikePlatform(double presentWaitMs = 0)
      : inner_(CreateHeadlessPlatform()), presentWaitMs_(presentWaitMs) {}
  bool Init(const EngineConfig& config) override { return inner_->Init(config); }
  void PollEvents(bool& quit) override { inner_->PollEvents(quit); }
  void Present() override {
    inner_->Present();
    if (presentWaitMs_ > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(presentWaitMs_));
  }
  double lastPresentWaitMs() const override { return presentWaitMs_; }
  void Shutdown() override { inner_->Shutdown(); }
  IClock& clock() override { return inner_->clock(); }
  bool headless() const override { return false; }

 private:
  std::unique_ptr<Platform> inner_;
  double presentWaitMs_;
};

}  // namespace nf::test
