// The mixer's output and the per-frame audio work. Two outputs: the SDL sound
// device (window runs) and a null output that consumes exactly the frame's
// unscaled time in samples (headless runs and CI), so positions advance
// deterministically with the fixed clock.
#pragma once
#include <cstddef>

namespace nf {

class AudioSource;

class AudioSystem {
 public:
  static constexpr int kSampleRate = 48000;
  /// Frames per device buffer we ask for: 10.7 ms at 48 kHz.
  static constexpr int kDefaultBufferFrames = 512;

  static int outputSampleRate() { return kSampleRate; }
  /// Frames per buffer of the open output.
  static int bufferFrames();
  /// True when a sound device plays (false: null output, or not started).
  static bool hasDevice();
  /// Seconds of audio the output has consumed since start-up.
  static double dspTime();

  // Engine-only.
  struct Internal;
};

struct AudioSystem::Internal {
  /// Opens the sound device when asked and one opens, else the null output.
  static void Init(bool openDevice);
  static void Shutdown();
  /// Once a frame: syncs every source's fields, runs the null output for this
  /// frame's unscaled time, and finishes async loads (their callbacks run here).
  static void Update();

  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  /// Async loads not yet handed back.
  static size_t pendingLoads();
  /// Mixes one buffer straight from the mixer (null output, benchmarks).
  static void Mix(float* out, int frames);
};

}  // namespace nf
