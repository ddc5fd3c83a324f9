// The SDL sound device. The mixer runs in SDL's audio thread; Mixer::Mix
// takes the mixer lock, which is all the sharing there is.
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"

namespace nf::audio {
namespace {

class SdlAudioOutput final : public AudioOutput {
 public:
  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = AudioSystem::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = AudioSystem::kDefaultBufferFrames;
    want.callback = [](void* self, Uint8* stream, int bytes) {
      int frames = bytes / static_cast<int>(2 * sizeof(float));
      static_cast<SdlAudioOutput*>(self)->Pace(frames);
      Mixer::Get().Mix(reinterpret_cast<float*>(stream), frames);
    };
    want.userdata = this;
    // SDL's silent "dummy" driver sleeps whole milliseconds per buffer, so
    // its music runs about 5% ahead of the wall clock and drifts away from
    // notes that move with frame time. We pace it to the wall clock ourselves.
    const char* driver = SDL_GetCurrentAudioDriver();
    paced_ = driver && std::strcmp(driver, "dummy") == 0;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the device, so the mixer always
    // sees float stereo at our rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    frames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  ~SdlAudioOutput() override {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Update(double) override {}
  int bufferFrames() const override { return frames_; }
  bool isDevice() const override { return true; }

  /// On the audio thread: waits until `frames` more may be consumed without
  /// running ahead of real time (only for the silent driver).
  void Pace(int frames) {
    if (!paced_) return;
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::now();
    if (consumed_ == 0) start_ = now;
    auto due = start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(static_cast<double>(consumed_) / AudioSystem::kSampleRate));
    if (due > now) std::this_thread::sleep_until(due);
    consumed_ += frames;
  }

 private:
  bool paced_ = false;
  long long consumed_ = 0;
  std::chrono::steady_clock::time_point start_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int frames_ = AudioSystem::kDefaultBufferFrames;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlOutput(std::string& error) {
  auto out = std::make_unique<SdlAudioOutput>();
  if (!out->Open(error)) return nullptr;
  return out;
}

}  // namespace nf::audio
