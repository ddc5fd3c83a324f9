// An operation that finishes over several frames (scene or resource loads).
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace nf {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// Scene loads hold at progress 0.9 while this is false.
  bool allowSceneActivation = true;
  /// Raised once when the operation is done.
  Event<AsyncOperation&> completed;

  // For the code that drives the operation.
  void SetProgress(float p) { progress_ = p; }
  void Finish() {
    if (done_) return;
    progress_ = 1;
    done_ = true;
    completed.Invoke(*this);
  }

 private:
  float progress_ = 0;
  bool done_ = false;
};

}  // namespace nf
