/*
 * Collects actions under a mutex and runs them in batches outside it, so an action may itself call
 * Post without deadlock.
 */
#include "services/ads/MainThreadQueue.h"

namespace nf {

void MainThreadQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(actions_);
  }
  // Empty functions are skipped, since calling one would throw.
  for (auto& action : batch)
    if (action) action();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return actions_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  actions_.clear();
}

}  // namespace nf
