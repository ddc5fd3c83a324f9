// Decoded sound: 16-bit PCM, interleaved stereo at the mixer rate, so the
// mixer never resamples while it plays. Sixteen bits hold a song in half the
// memory of floats, with the quantisation far below hearing. Loads are results, never exceptions: a file
// that is missing or does not decode gives no clip and an error text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Async.h"

namespace nf {

class ClipRequest;
namespace audio {
class AsyncLoads;
}

/// Interleaved stereo float samples at AudioClip::kRate (generated sounds).
using PcmData = std::vector<float>;
namespace audio {
/// Gives a song-sized buffer whole 2 MB pages where the system allows it: a
/// decode then faults its memory in a few pages, not thousands (~50 ms a track).
void* AllocateSampleMemory(std::size_t bytes);
void FreeSampleMemory(void* p, std::size_t bytes);
template <class T>
struct SampleAllocator {
  using value_type = T;
  SampleAllocator() = default;
  template <class U>
  SampleAllocator(const SampleAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateSampleMemory(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeSampleMemory(p, n * sizeof(T)); }
  // Growing leaves new samples unset: a decode writes them all, and pages
  // nobody wrote yet cost no memory.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const SampleAllocator<U>&) const {
    return true;
  }
};
}  // namespace audio

/// Interleaved stereo 16-bit samples at AudioClip::kRate, as a clip keeps them.
using Samples = std::vector<std::int16_t, audio::SampleAllocator<std::int16_t>>;

/// A stored sample as the mixer hears it, in [-1, 1).
inline float SampleToFloat(std::int16_t s) { return static_cast<float>(s) * (1.f / 32768.f); }
/// A float sample stored: rounded, and clipped to the 16-bit range.
inline std::int16_t FloatToSample(float v) {
  if (v != v) return 0;  // NaN: silence, not a full-scale click
  float scaled = v * 32768.f;
  if (scaled <= -32768.f) return -32768;
  if (scaled >= 32767.f) return 32767;
  return static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}

class AudioClip {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;

  std::string name;
  /// The file's title and artist tags; empty when it has none (or for a
  /// packaged sound, whose tags are not read).
  std::string title, artist;

  /// Seconds; 0 once the audio data is unloaded.
  float length() const;
  /// Frames (one sample per channel).
  int samples() const;
  int frequency() const { return kRate; }
  int channels() const { return kChannels; }
  bool loaded() const { return pcm_ != nullptr; }

  /// Decodes an MP3, OGG or WAV file. Null (and `error` set) when the file is
  /// missing, unreadable, not audio or longer than kMaxSeconds.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* error = nullptr);
  /// A packaged sound by its path without extension ("Audio/confirmMenu");
  /// a missing or broken one logs once and gives null.
  static std::shared_ptr<AudioClip> LoadResource(std::string_view packagedPath);
  /// How a headless run on the fixed clock waits for a LoadFileAsync.
  enum class LoadWait {
    /// The next frame waits for the decode: matches repeat frame for frame.
    NextFrame,
    /// Frames run on, keeping pace with the wall clock until it ends: a file
    /// the player picked, whose read may be slow or never end.
    WallClock,
  };
  /// Decodes on a worker thread; the request finishes (clip or error) on the
  /// main thread during a later AudioSystem update, never inside this call.
  static std::shared_ptr<ClipRequest> LoadFileAsync(const std::string& path, LoadWait wait = LoadWait::NextFrame);
  /// A packaged sound by its path, decoded on a worker thread: the clip (named
  /// at once) comes back without samples, which arrive on the main thread
  /// during a later AudioSystem update (on the fixed clock: the next one).
  /// loading() is true until then; a failed decode leaves it unloaded with
  /// loadError() set. Null (logged) when there is no such file.
  static std::shared_ptr<AudioClip> LoadResourceAsync(std::string_view packagedPath);
  /// True while the samples of a LoadResourceAsync clip are being decoded.
  bool loading() const { return loading_; }
  /// Why the decode of a LoadResourceAsync clip failed; empty otherwise.
  const std::string& loadError() const { return loadError_; }
  /// A clip made from samples already at the mixer rate (generated sounds).
  static std::shared_ptr<AudioClip> Create(std::string name, const PcmData& interleavedStereo);
  static std::shared_ptr<AudioClip> Create(std::string name, Samples interleavedStereo);

  /// Frees the samples; sources holding the clip fall silent at their next sync.
  void UnloadAudioData();

  /// Longest sound a load accepts; a longer (or corrupt-length) file is refused
  /// rather than filling memory.
  static constexpr int kMaxSeconds = 20 * 60;

  // Engine-only: the samples the mixer reads (shared so a voice keeps them
  // alive while it finishes a buffer).
  const std::shared_ptr<const Samples>& pcm() const { return pcm_; }

 private:
  friend class audio::AsyncLoads;
  std::shared_ptr<const Samples> pcm_;
  bool loading_ = false;
  std::string loadError_;
};

/// An asynchronous clip load. `completed` is raised once on the main thread,
/// with either `clip` set or `error` non-empty.
class ClipRequest : public AsyncOperation {
 public:
  std::string path;
  std::shared_ptr<AudioClip> clip;
  std::string error;
  /// Set for LoadResourceAsync: the clip the samples go into.
  std::shared_ptr<AudioClip> target;
  AudioClip::LoadWait wait = AudioClip::LoadWait::NextFrame;
  bool failed() const { return isDone() && !clip; }
};

namespace audio {
/// Decodes a whole file to interleaved stereo 16-bit at AudioClip::kRate.
/// Thread-safe (each call has its own decoders). A long MP3 at the mixer rate
/// decodes in up to `pieces` parts at once (0: as the machine suits; 1: in
/// one). Only regular files are read. False with `error` set on failure.
bool DecodeFile(const std::string& path, Samples& out, std::string& error, int pieces = 0);
/// A file's text tags.
struct FileTags {
  std::string title, artist;
};
/// As DecodeFile, reading the file's title and artist tags into `tags` too.
bool DecodeFile(const std::string& path, Samples& out, std::string& error, FileTags& tags);
/// A clip's name from its file path: the file name without folder or extension.
std::string ClipNameOf(std::string_view path);
}  // namespace audio

}  // namespace nf
