// No device: consumes frame time × rate samples each frame, keeping the
// fractional remainder, so a fixed clock gives exact, repeatable positions.
#include <cmath>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"

namespace nf::audio {
namespace {

class NullAudioOutput final : public AudioOutput {
 public:
  NullAudioOutput() : scratch_(2 * AudioSystem::kDefaultBufferFrames) {}

  void Update(double unscaledDelta) override {
    if (!(unscaledDelta > 0)) return;
    carry_ += unscaledDelta * AudioSystem::kSampleRate;
    double whole = std::floor(carry_);
    carry_ -= whole;
    auto frames = static_cast<long long>(whole);
    while (frames > 0) {
      int n = frames > AudioSystem::kDefaultBufferFrames ? AudioSystem::kDefaultBufferFrames : static_cast<int>(frames);
      Mixer::Get().Mix(scratch_.data(), n);
      frames -= n;
    }
  }
  int bufferFrames() const override { return AudioSystem::kDefaultBufferFrames; }
  bool isDevice() const override { return false; }

 private:
  std::vector<float> scratch_;
  double carry_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateNullOutput() { return std::make_unique<NullAudioOutput>(); }

}  // namespace nf::audio
