// Beat and onset analysis of a song's audio, on a worker thread: onsets with
// their strength, beats on a steady grid at the song's tempo, as a
// generated-song match reads them (RhythmData). The same samples always give
// the same analysis. The result is handed out only once the whole song is
// analysed; a failure (silence, a song too short to play) also ends the work,
// so a caller waiting for done never waits forever.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/RhythmData.h"

namespace nf {
class AudioClip;
}

namespace nf::BeatSift {

class RhythmAnalyzer {
 public:
  /// Shortest audio that can make a match.
  static constexpr float kMinSeconds = 5.0f;
  /// Analysis frame: window and hop, in samples at the clip's rate.
  static constexpr int kWindow = 1024;
  static constexpr int kHop = 256;
  /// Tempos a song is read at; outside them there is no beat to play to.
  static constexpr double kMinBpm = 30, kMaxBpm = 300;

  RhythmAnalyzer() = default;
  ~RhythmAnalyzer();  // cancels the worker and waits for it
  RhythmAnalyzer(const RhythmAnalyzer&) = delete;
  RhythmAnalyzer& operator=(const RhythmAnalyzer&) = delete;

  /// Starts analysing `clip` (a previous analysis is cancelled). The worker
  /// keeps its own reference to the samples, so the clip may be freed
  /// meanwhile. `chunkSeconds` is how much audio one progress step covers.
  void Analyze(const std::shared_ptr<AudioClip>& clip, float chunkSeconds = 5.0f);
  /// True once the analysis has finished, failed or been cancelled.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  bool failed() const { return IsDone() && !result_; }
  /// Why it failed; "" otherwise.
  std::string error() const;
  /// The finished analysis; null until done and on failure.
  std::shared_ptr<RhythmData> result() const { return IsDone() ? result_ : nullptr; }
  /// Share of the audio analysed, 0 to 1.
  float progress() const { return progress_.load(std::memory_order_relaxed); }
  void Cancel();

  /// The analysis itself, on mono samples; false with `error` set when the
  /// audio gives nothing to play. `cancel` and `progress` may be null.
  static bool AnalyzeMono(const std::vector<float>& mono, int rate, RhythmData& out, std::string& error,
                          const std::atomic<bool>* cancel = nullptr, std::atomic<float>* progress = nullptr);

 private:
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0};
  std::shared_ptr<RhythmData> result_;  // written by the worker before done
  mutable std::mutex errorMutex_;
  std::string error_;
};

}  // namespace nf::BeatSift
