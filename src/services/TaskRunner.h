// Runs a resumable task that no screen owns: it gets a scene object of its own
// ("Coroutiner"), kept across scene changes and destroyed when the task ends.
// Static code (the downloader) starts its waits this way, so a download
// outlives the screen that began it.
#pragma once
#include "engine/core/Task.h"

namespace nf {

class TaskRunner {
 public:
  /// Starts the task at once; callers may ignore the handle.
  static TaskHandle Run(Task task);
};

}  // namespace nf
