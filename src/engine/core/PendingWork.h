// Real work the frame loop waits on but does not run itself: a web transfer,
// an analysis on a worker thread. Each piece holds a PendingWork from its
// start to its end. The headless platform reads the count: while any work is
// pending its fixed-step frames keep pace with the wall clock, so a download
// or an analysis takes as many seconds of game time as it takes in truth,
// not thousands of frames run in the milliseconds it needs.
#pragma once

namespace nf {

class PendingWork {
 public:
  /// Counts as pending from here until destroyed (or moved from).
  PendingWork();
  ~PendingWork();
  PendingWork(PendingWork&& other) noexcept;
  PendingWork& operator=(PendingWork&& other) noexcept;
  PendingWork(const PendingWork&) = delete;
  PendingWork& operator=(const PendingWork&) = delete;

  /// Ends it early; nothing happens when it already ended.
  void End();

  /// Pieces pending now, from any thread.
  static int Outstanding();

 private:
  bool held_ = true;
};

}  // namespace nf
