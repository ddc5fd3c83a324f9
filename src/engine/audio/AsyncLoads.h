// Clip loads decoded on worker threads and handed back on the main thread.
// A file is decoded once however many ask for it: a load of a file already
// being decoded joins that decode, and one of a file whose samples a clip
// still holds shares them.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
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
    std::string file;          // the file as it stands (path, size, time), see FileKey
    AudioClip::LoadWait wait;  // shared only by requests that wait alike
    std::vector<std::shared_ptr<ClipRequest>> requests;
    std::shared_ptr<Result> result;
    std::shared_ptr<const Samples> shared;  // samples a clip already holds: no decode
    std::thread worker;
  };
  struct Decoded {
    std::weak_ptr<const Samples> samples;
    FileTags tags;
  };
  std::vector<Job> jobs_;
  std::unordered_map<std::string, Decoded> decoded_;
};

}  // namespace nf::audio
