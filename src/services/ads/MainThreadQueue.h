// Actions handed over from any thread, run later on the main thread. The
// advert manager drains it once a frame; anything posted while draining
// waits for the next frame.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace nf {

class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  /// Runs what was posted before this call, oldest first.
  void Drain();
  size_t pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

}  // namespace nf
