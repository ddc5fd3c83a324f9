// The mixer behind every AudioSource. Engine-internal: game code uses
// AudioSource and AudioSystem.
//
// Threading: with a sound device the output thread calls Mix while the main
// thread changes voices, so every access to a Voice or to the voice list holds
// mutex(). Positions are what Mix has consumed, never a decoder's guess.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace nf::audio {

using Pcm = std::shared_ptr<const Samples>;

/// A clip played once over a source's main clip (PlayOneShot).
struct OneShot {
  Pcm pcm;
  double position = 0;  // frames
  float gain = 1;
};

/// Mixer-side state of one AudioSource.
struct Voice {
  // Settings copied from the component.
  const AudioClip* clipKey = nullptr;  // identity only, never dereferenced by Mix
  Pcm pcm;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  double loopStart = 0, loopEnd = 0;  // seconds; 0,0 is the whole clip

  // Playback.
  bool playing = false;  // the main clip runs (or waits for its start frame)
  bool paused = false;   // holds the main clip and the one-shots
  bool startPending = false;
  long long startAt = 0;    // mixer frame at which a pending start begins
  long long heldDelay = 0;  // frames of a delayed start left when it was paused
  double position = 0;      // frames into the clip
  std::vector<OneShot> oneShots;

  long long frames() const { return pcm ? static_cast<long long>(pcm->size() / 2) : 0; }
  /// The part of the clip a loop repeats, in frames.
  void LoopBounds(double& begin, double& end) const;
};

class Mixer {
 public:
  static Mixer& Get();

  std::mutex& mutex() { return mutex_; }
  /// Registers a voice (main thread).
  std::shared_ptr<Voice> Add();
  void Remove(const std::shared_ptr<Voice>& v);
  void Clear();

  /// Adds every voice into `out` (interleaved stereo, `frames` long) after
  /// zeroing it, and advances positions. Takes the lock.
  void Mix(float* out, int frames);
  /// Mix for a caller that already holds the lock.
  void MixLocked(float* out, int frames);

  /// Frames mixed since start-up (the audio clock).
  long long mixedFrames() const { return mixed_.load(std::memory_order_acquire); }

  /// Mixer frame at which a Play issued now starts. Every start in one game
  /// frame shares the frame the first of them saw, so sources started
  /// together stay sample-aligned even when the output thread ran between.
  long long StartFrameForThisGameFrame();
  /// A new game frame begins: the next start takes a fresh anchor.
  void BeginGameFrame() { anchorValid_ = false; }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::atomic<long long> mixed_{0};
  long long anchorFrame_ = 0;
  bool anchorValid_ = false;
};

}  // namespace nf::audio
