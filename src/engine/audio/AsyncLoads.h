// Clip loads decoded on worker threads and handed back on the main thread.
#pragma once
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace nf::audio {

class AsyncLoads {
 public:
  static AsyncLoads& Get();
  ~AsyncLoads() { Cancel(); }  // a worker still running at exit is joined, not abandoned
  void Start(const std::shared_ptr<ClipRequest>& request);
  /// Main thread: completes every finished load (raising `completed`).
  void FinishReady();
  /// Blocks until every started decode the frames wait for has finished
  /// (results kept for FinishReady); LoadWait::WallClock ones run on.
  void WaitAll();
  /// Waits for the workers and drops their results without callbacks. A
  /// WallClock decode still running is left to end by itself: its read may
  /// never return.
  void Cancel();
  size_t pending() const { return jobs_.size(); }

 private:
  struct Result {
    std::atomic<bool> done{false};
    Samples pcm;
    std::string error;
    FileTags tags;
  };
  struct Job {
    std::shared_ptr<ClipRequest> request;
    std::shared_ptr<Result> result;
    std::thread worker;
  };
  std::vector<Job> jobs_;
};

}  // namespace nf::audio
