#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AsyncLoads.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace nf {
namespace {

struct SystemState {
  std::unique_ptr<audio::AudioOutput> output;
  std::vector<AudioSource*> sources;
  bool onClock = true;  // null output: time is the engine's fixed clock, not the device's
};

SystemState& S() {
  static SystemState s;
  return s;
}

}  // namespace

int AudioSystem::bufferFrames() { return S().output ? S().output->bufferFrames() : kDefaultBufferFrames; }
bool AudioSystem::hasDevice() { return S().output && S().output->isDevice(); }
double AudioSystem::dspTime() { return static_cast<double>(audio::Mixer::Get().mixedFrames()) / kSampleRate; }

void AudioSystem::Internal::Init(bool openDevice) {
  SystemState& s = S();
  s.output.reset();
  audio::Mixer::Get().BeginGameFrame();
  if (openDevice) {
    std::string error;
    s.output = audio::CreateSdlOutput(error);
    if (!s.output) Log::Warning("No sound device, playing silently: " + error);
  }
  s.onClock = !s.output;
  if (!s.output) s.output = audio::CreateNullOutput();
}

void AudioSystem::Internal::Shutdown() {
  // The device thread stops first, so nothing mixes while the rest goes.
  S().output.reset();
  audio::AsyncLoads::Get().Cancel();
}

void AudioSystem::Internal::Update() {
  SystemState& s = S();
  audio::Mixer::Get().BeginGameFrame();
  for (AudioSource* src : s.sources) src->Sync();
  if (s.output) s.output->Update(Time::unscaledDeltaTime());
  // On the fixed clock a frame takes no real time, so a decode would finish
  // after a number of frames that depends on the machine. Waiting for it keeps
  // headless runs repeatable: a load always completes on the next frame.
  if (s.onClock) audio::AsyncLoads::Get().WaitAll();
  audio::AsyncLoads::Get().FinishReady();
}

void AudioSystem::Internal::Register(AudioSource* source) { S().sources.push_back(source); }

void AudioSystem::Internal::Unregister(AudioSource* source) { std::erase(S().sources, source); }

size_t AudioSystem::Internal::pendingLoads() { return audio::AsyncLoads::Get().pending(); }

void AudioSystem::Internal::Mix(float* out, int frames) { audio::Mixer::Get().Mix(out, frames); }

}  // namespace nf
